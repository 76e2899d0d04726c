#pragma once
// Frame time, as the engine's frame loop advances it.

#include <time.h>

#include <cstdint>

namespace engine {

namespace detail {
using ClockGetTime = int (*)(clockid_t, timespec*);
// What TickCount reads the clock through: clock_gettime, or the same clock's vDSO entry.
extern ClockGetTime tickClock;
}  // namespace detail

class Time {
public:
    static float DeltaTime();          // scaled seconds of the current frame
    static float UnscaledDeltaTime();  // real (or, headless, fixed) seconds of the current frame
    static double TimeSinceStart();    // scaled seconds since the engine started
    static double UnscaledTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static int64_t FrameCount();
    // Wall-clock seconds since start-up, whatever the frame loop does.
    static double RealtimeSinceStartup();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    // The platform's millisecond tick count since the process started, as a wrapping 32-bit value.
    static int32_t TickCount();
};

// Inline: every event send stamps its event with it. The coarse clock is fine to the millisecond.
inline int32_t Time::TickCount() {
    timespec ts{};
    detail::tickClock(CLOCK_MONOTONIC_COARSE, &ts);
    const int64_t ms = static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

}  // namespace engine
