#pragma once
// How the process's allocator keeps memory. A level's pictures are large buffers (a 4096 x 2048 background is
// 32 MiB) made and freed level by level, often on the decoding threads. glibc raises its threshold for mapping
// large blocks each time one is freed, after which such buffers come from its heaps and their pages stay with
// the process; and each thread that allocates may get a heap of its own, which keeps its free pages too. A
// fixed threshold keeps every large buffer mapped on its own (freeing it gives its pages back at once), and
// ReturnFreePages, called when a level has gone, hands the heaps' free pages back. With them 180 levels in one
// process stay at 69 MiB resident (bench_level_soak); without, they grew 87 -> 96 MiB in 8 MiB steps.

namespace engine::platform {

// Call once, early, before the first large allocation. Elsewhere than glibc it does nothing.
void KeepLargeBlocksMapped();
// Gives the free pages of every heap back to the system (a few milliseconds; not for every frame).
void ReturnFreePages();

}  // namespace engine::platform
