// One frame, engine::Engine::Get().Step(1/60 s), of a scene shaped like the gameplay screen's world
// (support/scenes.h): a 4096 x 2048 background sprite that fills the view's height, 60 sprites from one atlas
// over it (10 of them moved by running tweens), drawn through the null renderer and through the software
// renderer at 1080 x 1920. ui_frame.cpp adds the screen's UI over the same world.
//
// WindowFrame draws it in a 1080 x 1920 window through the SDL renderer (the system's GL, vsync off, so the
// figure is the frame's own cost) with a fully opaque background: /opaque:0 blends it as every texture was
// blended before, /opaque:1 marks it opaque as the content build does, so it is drawn with blending off. It
// needs a display: `xvfb-run -s "-screen 0 1200x2000x24" build/bin/bench_render_frame`.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/surface_renderer.h"
#include "support/display_window.h"
#include "support/scenes.h"

namespace {

void RunFrames(benchmark::State& state, std::unique_ptr<engine::render::Renderer> renderer,
               const bench::LevelArt& art = bench::LevelArt()) {
    bench::BuildWorld(art);
    engine::render::SetRenderer(std::move(renderer));
    engine::Engine& e = engine::Engine::Get();
    e.Step(bench::kFrame);  // the first frame starts the tweens (and, in a window, uploads the textures)
    for (auto _ : state) e.Step(bench::kFrame);
    const engine::render::RenderStats& stats = engine::render::GetRenderer()->Stats();
    state.counters["draws"] = stats.drawCalls;
    state.counters["batches"] = stats.batches;
    engine::render::SetRenderer(nullptr);
    engine::Engine::Reset();
}

void NullRendererFrame(benchmark::State& state) { RunFrames(state, std::make_unique<engine::render::NullRenderer>()); }
void SurfaceRendererFrame(benchmark::State& state) {
    RunFrames(state, std::make_unique<engine::render::SurfaceRenderer>());
}

void WindowFrame(benchmark::State& state) {
    bench::DisplayWindow display("bench_render_frame", 1080, 1920);
    if (!display.renderer) {
        state.SkipWithError(display.error.c_str());
        return;
    }
    state.SetLabel(display.RendererName());
    bench::LevelArt art(true);
    art.backgroundTexture->SetOpaque(state.range(0) != 0);
    RunFrames(state, std::make_unique<engine::render::SdlRenderer>(display.renderer), art);
}

}  // namespace

BENCHMARK(NullRendererFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(SurfaceRendererFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowFrame)->ArgName("opaque")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
