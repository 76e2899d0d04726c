/*
 * Keeps one process-wide timeout value and turns SDL's screen saver off for NeverSleep and on for
 * every other value, provided SDL's video subsystem is initialised.
 */
#include "engine/platform/screen_sleep.h"

#include <SDL.h>

#include <atomic>

namespace engine::platform {
namespace {

std::atomic<int> timeout{ScreenSleep::SystemSetting};

}  // namespace

int ScreenSleep::Timeout() { return timeout.load(); }

void ScreenSleep::SetTimeout(int value) {
    timeout.store(value);
    Apply();
}

void ScreenSleep::Apply() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (timeout.load() == NeverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

}  // namespace engine::platform
