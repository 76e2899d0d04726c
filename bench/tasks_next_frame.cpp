// One frame with many tasks each looping on NextFrame(): the cost of resuming and re-queuing a waiting task.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/task/tasks.h"

namespace {

engine::Task<> Loop() {
    for (;;) co_await engine::NextFrame();
}

void BM_TasksNextFrame(benchmark::State& state) {
    engine::Engine::Reset();
    const auto count = state.range(0);
    for (int64_t i = 0; i < count; ++i) engine::Forget(Loop());
    engine::Engine& engine = engine::Engine::Get();
    engine.Step(1 / 60.f);  // both pending lists reach their size
    for (auto _ : state) engine.Step(1 / 60.f);
    state.SetItemsProcessed(state.iterations() * count);
    engine::Engine::Reset();  // cancels the loops, which frees their frames
}

}  // namespace

// 0 tasks: the cost of an empty frame, for comparison.
BENCHMARK(BM_TasksNextFrame)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);
