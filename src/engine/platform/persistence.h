#pragma once
// Makes the files written so far outlast the process. On the desktop a flushed rename already has; in the
// browser the writable folder is memory mirrored into IndexedDB, and this starts the mirroring (the page
// also mirrors when it is hidden or closed).

namespace engine::platform {

void PersistWrites();

}  // namespace engine::platform
