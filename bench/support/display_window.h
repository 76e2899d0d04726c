#pragma once
// A window on the display with an accelerated SDL renderer, for benchmarks that time the display's GL (Mesa's
// software GL under Xvfb). Without a display the renderer is null and `error` says why.

#include <SDL.h>

#include <string>

namespace bench {

struct DisplayWindow {
    DisplayWindow(const char* title, int width, int height);
    DisplayWindow(const DisplayWindow&) = delete;
    ~DisplayWindow();

    // The SDL renderer's name ("opengl", ...), for the benchmark's label.
    std::string RendererName() const;

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string error;

private:
    bool video_ = false;
};

}  // namespace bench
