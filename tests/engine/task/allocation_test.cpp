// Counts heap allocations in this test program, to check that waiting tasks cost no allocation per frame.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "task_fixture.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
// GCC cannot see that these deletes pair with the malloc-based news above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace engine;

namespace {

class Allocation : public tasktest::TaskTest {};

Task<> Ticker() {
    for (;;) co_await NextFrame();
}

Task<> Sleeper(CancellationToken token) {
    for (;;) co_await Delay(0.05, token);
}

Task<> EndOfFrames() {
    for (;;) co_await WaitForEndOfFrame();
}

TEST_F(Allocation, WaitingTasksAllocateNothingPerFrame) {
    CancellationTokenSource source;
    for (int i = 0; i < 1000; ++i) {
        Forget(Ticker());
        Forget(Sleeper(source.Token()));
        Forget(EndOfFrames());
    }
    tasktest::Step(5);  // the lists reach their size
    long before = allocations.load();
    tasktest::Step(30);
    EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace
