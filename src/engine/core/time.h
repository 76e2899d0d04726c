#pragma once
// Frame time, as the engine's frame loop advances it.

#include <cstdint>

namespace engine {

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

}  // namespace engine
