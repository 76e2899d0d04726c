#include "engine/platform/memory.h"

// Any standard header brings in the C library's own, which says whether it is glibc: the tests below are
// false before it, and the functions then do nothing.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine::platform {

void KeepLargeBlocksMapped() {
#if defined(__GLIBC__)
    // glibc's initial threshold; setting it at all stops the threshold rising.
    constexpr int kThreshold = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kThreshold);
    // One heap for every thread: each load runs on a thread of its own and each decode on helpers, and every
    // heap they would get keeps the pages it once held.
    mallopt(M_ARENA_MAX, 1);
#endif
}

void ReturnFreePages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine::platform
