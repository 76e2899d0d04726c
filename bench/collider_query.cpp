// The play area's tap test: a zero-length cast at the tap, then, when it finds nothing, at the 40 points of the
// retry rings (offsets 0.02, 0.05, 0.1, 0.2 and 0.4 times the scene's scale, 8 directions each), over 60 target
// colliders on a zoomed scene node. One iteration is one tap.
//   Miss:      a tap on empty ground, so all 41 casts run (the worst case).
//   AfterPan:  the same, with the scene moved before each tap, so every collider refreshes its world points.
//   Anywhere:  taps spread over the scene, stopping at the first hit, as the game does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/polygon_collider_2d.h"

namespace {

using engine::Vector2;

constexpr int kColliders = 60;
constexpr float kSceneScale = 1.3f;
constexpr float kOffsets[] = {0.02f, 0.05f, 0.1f, 0.2f, 0.4f};
constexpr Vector2 kDirections[] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};

// A traced outline: a 24-point blob about `radius` across.
engine::Polygon Blob(float radius) {
    engine::Polygon blob;
    for (int i = 0; i < 24; ++i) {
        const float angle = static_cast<float>(i) * 2 * engine::mathf::Pi / 24;
        const float r = radius * engine::Random::Range(0.6f, 1.f);
        blob.push_back({std::cos(angle) * r, std::sin(angle) * r});
    }
    return blob;
}

// A 4096 x 2048 px scene at 100 px per unit, its 60 targets scattered, turned and scaled like a level's.
engine::Node* BuildScene() {
    engine::Engine::Reset();
    engine::Random::InitState(7);
    engine::Node* scene = engine::Node::Create("Scene");
    scene->GetTransform()->SetLocalScale({kSceneScale, kSceneScale, 1});
    for (int i = 0; i < kColliders; ++i) {
        engine::Node* target = engine::Node::CreateChild("target", scene);
        engine::Transform* t = target->GetTransform();
        t->SetLocalPosition({engine::Random::Range(-19.f, 19.f), engine::Random::Range(-9.f, 9.f), 0});
        t->SetLocalRotation(engine::Random::Range(-30.f, 30.f));
        const float s = engine::Random::Range(0.8f, 1.2f);
        t->SetLocalScale({s, s, 1});
        auto* collider = target->AddComponent<engine::PolygonCollider2D>();
        collider->SetPoints(Blob(engine::Random::Range(0.3f, 0.9f)));
        collider->SetIsTrigger(true);
    }
    return scene;
}

engine::PolygonCollider2D* Cast(Vector2 point) { return engine::Physics2D::Raycast(point, Vector2::Zero()).collider; }

// The play area's search: the point, then ring after ring; the first hit wins.
engine::PolygonCollider2D* Tap(Vector2 point) {
    if (auto* hit = Cast(point)) return hit;
    for (float offset : kOffsets) {
        for (Vector2 d : kDirections) {
            if (auto* hit = Cast(point + d * (offset * kSceneScale))) return hit;
        }
    }
    return nullptr;
}

std::vector<Vector2> Taps(bool missesOnly) {
    std::vector<Vector2> taps;
    while (taps.size() < 256) {
        const Vector2 p{engine::Random::Range(-26.f, 26.f), engine::Random::Range(-12.f, 12.f)};
        if (!missesOnly || !Tap(p)) taps.push_back(p);
    }
    return taps;
}

void BM_TapMiss(benchmark::State& state) {
    BuildScene();
    const std::vector<Vector2> taps = Taps(true);
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Tap(taps[i++ % taps.size()]));
    state.counters["casts/tap"] = 41;
}
BENCHMARK(BM_TapMiss);

void BM_TapMissAfterPan(benchmark::State& state) {
    engine::Transform* scene = BuildScene()->GetTransform();
    const std::vector<Vector2> taps = Taps(true);
    size_t i = 0;
    for (auto _ : state) {
        // A pan of a thousandth of a unit: the taps (nearly always) still miss, yet every world matrix changed.
        scene->SetLocalPosition({(i % 2) * 0.001f, 0, 0});
        benchmark::DoNotOptimize(Tap(taps[i++ % taps.size()]));
    }
}
BENCHMARK(BM_TapMissAfterPan);

void BM_TapAnywhere(benchmark::State& state) {
    BuildScene();
    const std::vector<Vector2> taps = Taps(false);
    size_t i = 0, hits = 0;
    for (auto _ : state) hits += Tap(taps[i++ % taps.size()]) != nullptr;
    state.counters["hit rate"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TapAnywhere);

}  // namespace
