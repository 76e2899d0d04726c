/*
 * Opens a window with an accelerated renderer and releases in reverse order whatever was opened. A
 * failed step leaves its pointer null and a message in error, so callers test renderer before use.
 */
#include "support/display_window.h"

namespace bench {

DisplayWindow::DisplayWindow(const char* title, int width, int height) {
    video_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!video_) {
        error = "no display (run it under xvfb-run)";
        return;
    }
    window = SDL_CreateWindow(title, 0, 0, width, height, 0);
    renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) error = SDL_GetError();
}

DisplayWindow::~DisplayWindow() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    // Quits only a subsystem this object started, which keeps SDL's reference count balanced.
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string DisplayWindow::RendererName() const {
    SDL_RendererInfo info{};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "";
}

}  // namespace bench
