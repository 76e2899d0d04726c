#pragma once
// The device's vibration motor. The desktop has none: a vibration is a debug line in the log, and a handler
// set by a test sees it instead.

#include <functional>

namespace engine::platform {

class Vibration {
public:
    using Handler = std::function<void(int milliseconds)>;

    static void Vibrate(int milliseconds);
    // Replaces the device's motor; an empty handler brings it back.
    static void SetHandler(Handler handler);
};

}  // namespace engine::platform
