// The runners in the browser: the browser calls each frame (emscripten_set_main_loop_arg on
// requestAnimationFrame), so RunWindow and RunHeadless return at once and everything a frame reaches lives
// on the heap. The run's end reaches RunOptions::ended and then the page (Module.findscapeEnded).
//   - RunWindow: the page's canvas is the window; frames step by the real time they took and draw every time.
//     A hidden page runs no frames (the browser stops calling) and the game sees its focus go.
//   - RunHeadless: no window, no sound, and the desktop's headless renderers (null, or software where a
//     picture is wanted): frames step exactly 1/60 s, as many as fit in a display period. A request on the
//     way holds the frames until its answer has arrived (on the desktop it arrives within a frame), so a run
//     takes the same frames as the desktop's headless one.

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <iostream>
#include <memory>

#include "app/window_runner.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/device.h"
#include "engine/platform/http/fetch_web.h"
#include "engine/platform/url_opener.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/surface_renderer.h"
#include "engine/render/window_events.h"
#include "engine/task/main_thread.h"

namespace app {

namespace {

constexpr float kFixedFrame = 1.f / 60;
// How long one animation frame may spend on fixed steps before it draws and hands back to the browser.
constexpr double kStepBudgetMs = 12;

struct PageRun {
    RunOptions options;
    bool drawing = false;  // headless: the frames draw with pixels
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    engine::render::SdlRenderer* renderer = nullptr;
    double lastFrameMs = 0;
    int64_t frame = 0;
};

void TakeWindowSize(PageRun& run) {
    int pixelsW = 0, pixelsH = 0, windowW = 0, windowH = 0;
    run.renderer->OutputSize(pixelsW, pixelsH);
    SDL_GetWindowSize(run.window, &windowW, &windowH);
    if (pixelsW <= 0 || pixelsH <= 0) return;
    engine::platform::Device::SetScreenSize(pixelsW, pixelsH);
    engine::render::SetWindowPixelScale(
        {windowW > 0 ? static_cast<float>(pixelsW) / static_cast<float>(windowW) : 1.f,
         windowH > 0 ? static_cast<float>(pixelsH) / static_cast<float>(windowH) : 1.f});
}

void HandleOwnEvent(const SDL_Event& event, PageRun& run) {
    if (event.type != SDL_WINDOWEVENT) return;
    engine::Engine& engine = engine::Engine::Get();
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            TakeWindowSize(run);
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!engine.HasFocus()) engine.SetApplicationFocus(true);
            break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (engine.HasFocus()) engine.SetApplicationFocus(false);
            break;
        default:
            break;
    }
}

void End(PageRun& run, int code) {
    emscripten_cancel_main_loop();
    if (!run.options.screenshot.empty() && !engine::render::Screenshot(run.options.screenshot)) {
        std::cerr << "findscape: cannot write the screenshot " << run.options.screenshot << "\n";
        code = 1;
    }
    if (run.options.ended) code = run.options.ended(code);
    engine::platform::UrlOpener::SetOpener(nullptr);
    engine::Audio::Close();
    std::cout << std::flush;
    std::cerr << std::flush;
    // The runtime stays: the saves' mirroring into IndexedDB and the downloads on the way still finish.
    MAIN_THREAD_EM_ASM(
        {
            if (Module.findscapeEnded) Module.findscapeEnded($0);
        },
        code);
}

// One step of the engine; true when the run has ended.
bool Step(PageRun& run, float delta) {
    engine::Engine::Get().Step(delta);
    ++run.frame;
    if (run.window && run.options.presented) run.options.presented();
    if ((run.options.finished && run.options.finished()) || (run.options.frames && run.frame >= *run.options.frames)) {
        End(run, 0);
        return true;
    }
    return false;
}

void Frame(void* arg) {
    PageRun& run = *static_cast<PageRun*>(arg);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        engine::render::DispatchWindowEvent(event);
        HandleOwnEvent(event, run);
    }
    const double now = emscripten_get_now();
    const float delta = FramePacer::FrameDelta((now - run.lastFrameMs) / 1000);
    run.lastFrameMs = now;
    Step(run, delta);
}

// A headless frame draws with pixels when the run wants a picture of it, as on the desktop.
void UseRenderer(PageRun& run, bool pixels) {
    if (run.drawing == pixels) return;
    run.drawing = pixels;
    if (pixels) {
        engine::render::SetRenderer(std::make_unique<engine::render::SurfaceRenderer>());
    } else {
        engine::render::SetRenderer(std::make_unique<engine::render::NullRenderer>());
    }
}

void HeadlessFrame(void* arg) {
    PageRun& run = *static_cast<PageRun*>(arg);
    const double start = emscripten_get_now();
    const bool everyFrame = !run.options.screenshot.empty();
    while (!engine::platform::detail::FetchAnswerPending() && emscripten_get_now() - start < kStepBudgetMs) {
        UseRenderer(run, everyFrame || (run.options.drawFrame && run.options.drawFrame()));
        if (Step(run, kFixedFrame)) return;
    }
}

int StartWindow(const RunOptions& options) {
    auto* run = new PageRun{options};  // the frames outlive this call
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "findscape: cannot start SDL's video: " << SDL_GetError() << "\n";
        return options.ended ? options.ended(1) : 1;
    }
    // The page's style sizes the canvas (the whole page); a resizable SDL window follows that size.
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const int width = cssW >= 1 ? static_cast<int>(cssW) : options.width;
    const int height = cssH >= 1 ? static_cast<int>(cssH) : options.height;
    run->window =
        SDL_CreateWindow(options.title.c_str(), 0, 0, width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (run->window) run->sdlRenderer = SDL_CreateRenderer(run->window, -1, SDL_RENDERER_ACCELERATED);
    if (!run->sdlRenderer) {
        std::cerr << "findscape: cannot draw in the page: " << SDL_GetError() << "\n";
        return options.ended ? options.ended(1) : 1;
    }
    auto owned = std::make_unique<engine::render::SdlRenderer>(run->sdlRenderer);
    run->renderer = owned.get();
    engine::render::SetRenderer(std::move(owned));
    TakeWindowSize(*run);
    run->renderer->SetKeepLastFrame(!options.screenshot.empty());
    // The browser lets sound start at the first tap or key (SDL resumes its audio then); until then SDL's
    // output plays silence.
    engine::Audio::OpenSdlMixer();
    engine::platform::UrlOpener::SetOpener([](const std::string& url) {
        MAIN_THREAD_EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    });
    if (options.setup) options.setup();
    run->lastFrameMs = emscripten_get_now();
    emscripten_set_main_loop_arg(&Frame, run, 0, 0);
    return 0;
}

int StartHeadless(const RunOptions& options) {
    auto* run = new PageRun{options};
    engine::platform::Device::SetScreenSize(options.width, options.height);
    run->drawing = true;
    UseRenderer(*run, false);
    if (options.setup) options.setup();
    emscripten_set_main_loop_arg(&HeadlessFrame, run, 0, 0);
    return 0;
}

}  // namespace

float FramePacer::FrameDelta(double seconds) {
    return static_cast<float>(seconds < 0 ? 0 : seconds > 1.0 / 3 ? 1.0 / 3 : seconds);
}

int RunWindow(const RunOptions& options) { return StartWindow(options); }

int RunHeadless(const RunOptions& options) { return StartHeadless(options); }

}  // namespace app
