/*
 * Runs the given work on a detached thread, or inside the call itself under Emscripten.
 */
#include "engine/platform/background_thread.h"

#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace engine::platform {

void RunInBackgroundThread(std::function<void()> work) {
#ifdef __EMSCRIPTEN__
    work();
#else
    std::thread(std::move(work)).detach();
#endif
}

}  // namespace engine::platform
