// The allocator settings take effect: once set, a large block is mapped on its own even after one was freed
// (glibc would otherwise raise its threshold and serve the next one from a heap that keeps its pages).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/memory.h"

// Under AddressSanitizer the sanitizer's allocator serves every block and glibc's settings do not apply.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#define FINDSCAPE_GLIBC_ALLOCATOR 1
#include <malloc.h>
#endif

namespace {

#if defined(FINDSCAPE_GLIBC_ALLOCATOR)
void* volatile g_block;  // volatile: the compiler may not drop a malloc and free that nothing reads

TEST(Memory, ALargeBlockIsMappedOnItsOwnEvenAfterOneWasFreed) {
    engine::platform::KeepLargeBlocksMapped();
    constexpr size_t kLarge = 4 << 20;
    g_block = std::malloc(kLarge);
    std::free(g_block);  // freeing a mapped block is what raises glibc's own threshold
    const size_t mappedBefore = mallinfo2().hblks;
    g_block = std::malloc(kLarge);
    ASSERT_NE(g_block, nullptr);
    EXPECT_EQ(mallinfo2().hblks, mappedBefore + 1) << "the block came from a heap, not a mapping of its own";
    std::free(g_block);
    engine::platform::ReturnFreePages();
}
#endif

}  // namespace
