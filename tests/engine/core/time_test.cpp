#include <gtest/gtest.h>

#include <time.h>

#include <cstdint>

#include "engine/core/time.h"

namespace {

// The coarse monotonic clock in wrapping milliseconds, read the plain way.
uint32_t CoarseMilliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return static_cast<uint32_t>(static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000);
}

// However TickCount reaches the clock, it reads the same one: bracketed by two plain reads, it lies between
// them (as wrapping differences) every time.
TEST(TimeTest, TickCountIsTheCoarseMonotonicClockInMilliseconds) {
    for (int i = 0; i < 1000; ++i) {
        const uint32_t before = CoarseMilliseconds();
        const auto tick = static_cast<uint32_t>(engine::Time::TickCount());
        const uint32_t after = CoarseMilliseconds();
        ASSERT_LE(tick - before, after - before) << "before " << before << ", tick " << tick << ", after " << after;
    }
}

}  // namespace
