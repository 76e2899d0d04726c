// The cost of one frame, engine::Engine::Get().Step(1/60 s), with many per-frame components, many running
// tweens, and both. "allocs/frame" counts heap allocations in the steady state; it should read 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/tween/shortcuts.h"

namespace {
std::atomic<std::uint64_t> g_allocations{0};
}  // namespace

// The other forms of new (array, nothrow) end here too. All out of line, so the compiler does not pair an
// inlined malloc() or free() with a new or delete and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr float Frame = 1.f / 60;

class Accumulator : public engine::Component {
public:
    float sum = 0;

protected:
    void Update() override { sum += engine::Time::DeltaTime(); }
};

void AddComponents(int count) {
    for (int i = 0; i < count; ++i) engine::Node::Create("updater")->AddComponent<Accumulator>();
}

void AddTweens(int count) {
    for (int i = 0; i < count; ++i) {
        engine::Transform* t = engine::Node::Create("mover")->GetTransform();
        engine::tween::DoLocalMove(t, {100.f + i, 50, 0}, 30.f + static_cast<float>(i % 7))
            .SetLoops(-1, engine::tween::LoopType::Yoyo);
    }
}

void RunFrames(benchmark::State& state) {
    engine::Engine& e = engine::Engine::Get();
    e.Step(Frame);  // the first frame starts components and tweens
    e.Step(Frame);
    const std::uint64_t before = g_allocations.load();
    for (auto _ : state) e.Step(Frame);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(g_allocations.load() - before) / frames;
    engine::Engine::Reset();
}

void BM_Frame_10000Components(benchmark::State& state) {
    engine::Engine::Reset();
    AddComponents(10000);
    RunFrames(state);
}
BENCHMARK(BM_Frame_10000Components)->Unit(benchmark::kMicrosecond);

void BM_Frame_1000Tweens(benchmark::State& state) {
    engine::Engine::Reset();
    AddTweens(1000);
    RunFrames(state);
}
BENCHMARK(BM_Frame_1000Tweens)->Unit(benchmark::kMicrosecond);

void BM_Frame_10000ComponentsAnd1000Tweens(benchmark::State& state) {
    engine::Engine::Reset();
    AddComponents(10000);
    AddTweens(1000);
    RunFrames(state);
}
BENCHMARK(BM_Frame_10000ComponentsAnd1000Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace
