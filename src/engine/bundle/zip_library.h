#pragma once
// libzip 1.7 fills two function-level statics in zip_open_from_source (the capability masks a source must
// offer for reading and for writing) lazily and without a lock. Two threads opening their first archives at
// once can see one mask filled and the other not, and take a writable buffer for read-only. Every archive
// open of ours calls this first: the first call fills the statics with one throwaway open, and std::call_once
// makes every other thread wait until it has.

namespace engine {

void EnsureZipLibraryReady();

}  // namespace engine
