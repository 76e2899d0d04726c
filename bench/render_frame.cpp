// One frame, engine::Engine::Get().Step(1/60 s), of a scene shaped like the gameplay screen's world
// (support/scenes.h): a 4096 x 2048 background sprite that fills the view's height, 60 sprites from one atlas
// over it (10 of them moved by running tweens), drawn through the null renderer and through the software
// renderer at 1080 x 1920. ui_frame.cpp adds the screen's UI over the same world.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/software_renderer.h"
#include "support/scenes.h"

namespace {

void RunFrames(benchmark::State& state, std::unique_ptr<engine::render::Renderer> renderer) {
    bench::LevelArt art;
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
void SoftwareRendererFrame(benchmark::State& state) {
    RunFrames(state, std::make_unique<engine::render::SoftwareRenderer>());
}

}  // namespace

BENCHMARK(NullRendererFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(SoftwareRendererFrame)->Unit(benchmark::kMillisecond);
