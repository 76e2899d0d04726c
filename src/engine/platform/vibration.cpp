/*
 * Passes each vibration to one process-wide handler, or logs it while that is empty.
 */
#include "engine/platform/vibration.h"

#include <string>

#include "engine/core/log.h"

namespace engine::platform {

namespace {

Vibration::Handler& CurrentHandler() {
    // Built on first use, so it is ready even during static initialisation.
    static Vibration::Handler handler;
    return handler;
}

}  // namespace

void Vibration::Vibrate(int milliseconds) {
    if (CurrentHandler()) {
        CurrentHandler()(milliseconds);
        return;
    }
    Debug::Log("Vibrate " + std::to_string(milliseconds) + " ms: this device has no vibration motor");
}

void Vibration::SetHandler(Handler handler) { CurrentHandler() = std::move(handler); }

}  // namespace engine::platform
