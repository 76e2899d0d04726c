#include "app/window_runner.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/device.h"
#include "engine/platform/url_opener.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/surface_renderer.h"
#include "engine/render/window_events.h"
#include "engine/task/main_thread.h"

namespace app {

namespace {

constexpr int kDefaultFps = 60;
constexpr float kHeadlessFrame = 1.f / 60;

// A rate of zero or less counts as 60, which also keeps the division away from zero.
double Period(int fps) { return 1.0 / (fps > 0 ? fps : kDefaultFps); }

// No path means no screenshot was asked for, which counts as success and leaves the exit code at
// 0.
bool WriteScreenshot(const std::string& path) {
    if (path.empty() || engine::render::Screenshot(path)) return true;
    std::cerr << "findscape: cannot write the screenshot " << path << "\n";
    return false;
}

// The screen is the window's drawable area, in pixels; pointer positions come in window coordinates.
void TakeWindowSize(SDL_Window* window, engine::render::SdlRenderer& renderer) {
    int pixelsW = 0, pixelsH = 0, windowW = 0, windowH = 0;
    renderer.OutputSize(pixelsW, pixelsH);
    SDL_GetWindowSize(window, &windowW, &windowH);
    if (pixelsW <= 0 || pixelsH <= 0) return;
    engine::platform::Device::SetScreenSize(pixelsW, pixelsH);
    engine::render::SetWindowPixelScale(
        {windowW > 0 ? static_cast<float>(pixelsW) / static_cast<float>(windowW) : 1.f,
         windowH > 0 ? static_cast<float>(pixelsH) / static_cast<float>(windowH) : 1.f});
}

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    int vsyncHz = 0;

    ~Window() {
        engine::render::SetRenderer(nullptr);  // the SdlRenderer lets its textures go before SDL's renderer
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool Open(const RunOptions& options) {
        window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) {
            std::cerr << "findscape: cannot open the window: " << SDL_GetError() << "\n";
            return false;
        }
        // Tries the best renderer first: accelerated with vsync, then software with vsync, then
        // software alone. Only when the last one fails is the window given up.
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) {
            std::cerr << "findscape: cannot draw in the window: " << SDL_GetError() << "\n";
            return false;
        }
        SDL_RendererInfo info{};
        SDL_DisplayMode mode{};
        // The rate is recorded only if the renderer really got vsync and the display mode can be
        // read. Otherwise it stays 0 and the pacer does the waiting.
        if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) &&
            SDL_GetWindowDisplayMode(window, &mode) == 0) {
            vsyncHz = mode.refresh_rate;
        }
        return true;
    }

    // Unpaced frames must not wait for the display either. The pacer counts on vsync only while it is on.
    void SetVsync(bool on) {
        if (vsyncHz > 0 || !on) SDL_RenderSetVSync(renderer, on ? 1 : 0);
    }

    void ToggleFullscreen() {
        const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
};

// What the runner itself does with an event, after the event handlers have seen it. Returns false on quit.
bool HandleOwnEvent(const SDL_Event& event, Window& w, engine::render::SdlRenderer& renderer) {
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    TakeWindowSize(w.window, renderer);
                    renderer.RedrawNextFrame();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:  // what the window showed was covered or lost
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                    renderer.RedrawNextFrame();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (!engine::Engine::Get().HasFocus()) engine::Engine::Get().SetApplicationFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (engine::Engine::Get().HasFocus()) engine::Engine::Get().SetApplicationFocus(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            renderer.RedrawNextFrame();
            break;
        case SDL_KEYDOWN:
            // Escape is the input layer's back action; the runner keeps to F11.
            if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) w.ToggleFullscreen();
            break;
        default:
            break;
    }
    return true;
}

double Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

double FramePacer::WaitAfterFrame(double now, int fps, bool shown) {
    const double period = Period(fps);
    if (shown && vsyncHz_ > 0 && vsyncHz_ <= (fps > 0 ? fps : kDefaultFps) * 1.05) {
        next_ = now;
        return 0;
    }
    next_ += period;
    if (next_ < now) next_ = now;  // behind: start at once, and count from here
    return next_ - now;
}

// A stall of 2 s steps the engine by a third of a second, and a negative time becomes 0.
float FramePacer::FrameDelta(double seconds) { return static_cast<float>(std::clamp(seconds, 0.0, 1.0 / 3)); }

namespace {

int RunWindowFrames(const RunOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "findscape: cannot start SDL's video: " << SDL_GetError() << "\n";
        return 1;
    }
    Window w;
    if (!w.Open(options)) return 1;
    auto owned = std::make_unique<engine::render::SdlRenderer>(w.renderer);
    engine::render::SdlRenderer& renderer = *owned;
    engine::render::SetRenderer(std::move(owned));
    TakeWindowSize(w.window, renderer);
    // Every frame is read back, since closing the window may make any of them the last.
    renderer.SetKeepLastFrame(!options.screenshot.empty());
    // Without an output the sources go on silently; the reason is logged. The start-up goes on meanwhile.
    engine::Audio::OpenSdlMixerInBackground();
    engine::platform::UrlOpener::SetOpener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) engine::Debug::LogWarning("Cannot open " + url + ": " + SDL_GetError());
    });
    if (options.setup) options.setup();

    FramePacer pacer(w.vsyncHz);
    double frameStart = Now();
    pacer.Start(frameStart);
    float delta = static_cast<float>(Period(engine::Time::TargetFrameRate()));
    bool paced = !options.paced || options.paced();
    // Unpaced frames wait for the loads in flight rather than spin through empty frames beside them; never
    // for a download, which would freeze the window for as long as the server takes.
    auto pace = [&](bool on) {
        w.SetVsync(on);
        engine::MainThread::SetWaitForLoads(!on);
    };
    pace(paced);
    double lastDrawn = -1;
    for (int64_t frame = 0; !options.frames || frame < *options.frames; ++frame) {
        bool running = true;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            engine::render::DispatchWindowEvent(event);
            running = HandleOwnEvent(event, w, renderer) && running;
        }
        if (!running) break;

        // Unpaced frames are drawn no faster than the display shows them: the loading steps run as fast as
        // their work, without waiting on a picture nobody would see.
        const bool draw = paced || Now() - lastDrawn >= Period(engine::Time::TargetFrameRate());
        engine::render::SetDrawing(draw);
        engine::Engine::Get().Step(delta);
        if (draw) {
            lastDrawn = Now();
            if (options.presented) options.presented();
        }
        if (options.finished && options.finished()) break;

        const bool wasPaced = paced;
        if (options.paced) paced = options.paced();
        if (paced != wasPaced) {
            pace(paced);
            pacer.Start(Now());
        }
        const bool shown = draw && !renderer.Stats().unchanged;
        const double wait = paced ? pacer.WaitAfterFrame(Now(), engine::Time::TargetFrameRate(), shown) : 0;
        if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
        const double now = Now();
        delta = FramePacer::FrameDelta(now - frameStart);
        frameStart = now;
    }
    engine::render::SetDrawing(true);
    engine::MainThread::SetWaitForLoads(false);
    engine::platform::UrlOpener::SetOpener(nullptr);
    engine::Audio::Close();
    return WriteScreenshot(options.screenshot) ? 0 : 1;
}

int RunHeadlessFrames(const RunOptions& options) {
    engine::platform::Device::SetScreenSize(options.width, options.height);
    const bool picture = !options.screenshot.empty();
    // Only the last frame's picture is kept, so when the run's length is known the frames before it go to the
    // null renderer: the same frames, without drawing pixels nobody sees. A run that may end early draws all.
    const bool lastOnly = picture && options.frames && !options.finished;
    if (picture && !lastOnly) {
        engine::render::SetRenderer(std::make_unique<engine::render::SurfaceRenderer>());
    } else {
        engine::render::SetRenderer(std::make_unique<engine::render::NullRenderer>());
    }
    if (options.setup) options.setup();

    const int64_t frames = options.frames.value_or(options.finished ? INT64_MAX : 1);
    const bool drawsAll = picture && !lastOnly;
    bool drawing = drawsAll;
    for (int64_t frame = 0; frame < frames; ++frame) {
        const bool draw = drawsAll || (lastOnly && frame + 1 == frames) || (options.drawFrame && options.drawFrame());
        if (draw != drawing) {
            drawing = draw;
            if (draw) {
                engine::render::SetRenderer(std::make_unique<engine::render::SurfaceRenderer>());
            } else {
                engine::render::SetRenderer(std::make_unique<engine::render::NullRenderer>());
            }
        }
        engine::Engine::Get().Step(kHeadlessFrame);
        if (options.finished && options.finished()) break;
    }
    const bool written = WriteScreenshot(options.screenshot);
    engine::render::SetRenderer(nullptr);
    return written ? 0 : 1;
}

int Ended(const RunOptions& options, int code) { return options.ended ? options.ended(code) : code; }

}  // namespace

int RunWindow(const RunOptions& options) { return Ended(options, RunWindowFrames(options)); }

int RunHeadless(const RunOptions& options) { return Ended(options, RunHeadlessFrames(options)); }

}  // namespace app
