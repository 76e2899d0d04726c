#pragma once
// Whether the screen may dim and sleep while the game runs. While SDL's video runs (a window) the setting
// reaches SDL's screen saver at once; otherwise (headless) the value is only kept. SDL's video starts with
// the screen saver off, whatever the value.

namespace engine::platform {

class ScreenSleep {
public:
    static constexpr int NeverSleep = -1;     // the screen never dims or sleeps
    static constexpr int SystemSetting = -2;  // the system's own timeout

    // NeverSleep, SystemSetting, or seconds (which the desktop treats as the system's setting).
    static int Timeout();
    static void SetTimeout(int timeout);
    // Passes the setting to SDL when its video is running.
    static void Apply();
};

}  // namespace engine::platform
