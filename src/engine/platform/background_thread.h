#pragma once
// Where slow work (file reads, deciphering, decoding) runs so that frames go on meanwhile: a thread of its
// own on the desktop; in the browser, which gives a page threads only under cross-origin isolation, at once
// on the calling thread. The work owns everything it touches and hands its result to the main thread itself.

#include <functional>

namespace engine::platform {

// Starts `work`; throws std::system_error when no thread can be started (the work has not run).
void RunInBackgroundThread(std::function<void()> work);

}  // namespace engine::platform
