// One frame of a real level (level 30 of the built content: its scene, the gameplay screen's HUD, three
// filled slots) while a collect flight runs, headless with the null renderer. Flights are started by taps
// through the pointer input, as a player's; when the level runs short of targets it is loaded again, outside
// the timing. The counter tap_to_feedback_frames is how many frames after the frame in which the tap's
// release is seen the flight starts (0: the same frame). The counters draws/frame and batches/frame are the
// renderer's: the quads and meshes drawn, and the submissions to the backend (one SDL_RenderGeometry call each
// in a window), as the null renderer counts them exactly as the window's backend sends them.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/input/input.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "gameplay/game.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_target.h"
#include "layers/layer_controller.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "screens/active_target_slot.h"
#include "screens/game_play_layer.h"
#include "support/built_game.h"

namespace {

using App::GamePlay::GameManager;
using App::UI::LayerTag;

constexpr int kLevel = 30;

using bench::Step;
using bench::StepUntil;

App::UI::GamePlayLayer* Screen() {
    auto* controller = Tolmar::Layer::LayerManager::Instance()->GetLayerController(LayerTag::GamePlay);
    return controller ? dynamic_cast<App::UI::GamePlayLayer*>(controller->CurrentContent()) : nullptr;
}

// The game started once for the whole program.
void StartGame() {
    static bool started = [] {
        engine::render::SetRenderer(std::make_unique<engine::render::NullRenderer>());
        return bench::StartBuiltGame(1080, 1920, "findscape-bench-gameplay");
    }();
    (void)started;
}

void LoadLevel() {
    if (GameManager::Instance()->Game()) GameManager::Instance()->ExitLevel();
    Step(2);
    bench::LoadLevelWithItsTargets(kLevel);
    Step(30);
}

// A slot whose target is on screen and waiting, with the point to tap; false when there is none.
bool FindTap(App::GamePlay::LevelTarget*& target, engine::Vector2& screen) {
    auto* layer = Screen();
    auto* game = GameManager::Instance()->Game();
    if (!layer || !game || !game->Root()) return false;
    auto* camera = engine::render::Camera::Main();
    const auto& view = layer->OperateArea()->ViewBounds();
    for (auto* slot : layer->ActiveTargetSlotRoot()->GetComponentsInChildren<App::UI::ActiveTargetSlot>()) {
        if (slot->TargetID() == 0) continue;
        for (auto* t : game->Root()->GetNode()->GetComponentsInChildren<App::GamePlay::LevelTarget>()) {
            if (t->Id != slot->TargetID() || !t->PolygonCollider()) continue;
            const engine::Vector2 centre = t->SpriteRenderer()->WorldBounds().Center();
            if (engine::Physics2D::OverlapPoint(centre) != t->PolygonCollider()) continue;
            if (std::abs(centre.x - view.center.x) > view.extents.x * 0.9f) continue;
            target = t;
            screen = camera->WorldToScreenPoint(centre).xy();
            return true;
        }
    }
    return false;
}

// Taps a waiting target; gives the frames from the release to the start of its flight (-1: none started).
int TapTarget() {
    App::GamePlay::LevelTarget* target = nullptr;
    engine::Vector2 at;
    if (!FindTap(target, at)) return -1;
    engine::Ptr<App::GamePlay::LevelTarget> ptr = target;
    const engine::Vector3 scale = target->GetTransform()->LocalScale();
    engine::input::Input::FeedPointerDown(0, at);
    Step();
    engine::input::Input::FeedPointerUp(0, at);
    for (int frame = 0; frame < 10; ++frame) {
        Step();
        if (ptr.IsNull() || !(ptr->GetTransform()->LocalScale() == scale)) return frame;
    }
    return -1;
}

void BM_GameplayFrameWithCollectFlight(benchmark::State& state) {
    StartGame();
    LoadLevel();
    int feedback = -1;
    int64_t flights = 0;
    int sinceTap = 1000;
    int64_t frames = 0, draws = 0, batches = 0;
    for (auto _ : state) {
        Step();
        if (const engine::render::Renderer* renderer = engine::render::GetRenderer()) {
            ++frames;
            draws += renderer->Stats().drawCalls;
            batches += renderer->Stats().batches;
        }
        // About one flight on at any time: a new one starts when the last has landed (about 65 frames).
        if (++sinceTap <= 70) continue;
        state.PauseTiming();
        {
            sinceTap = 0;
            int frames = TapTarget();
            if (frames < 0) {
                LoadLevel();
                frames = TapTarget();
            }
            if (frames >= 0) {
                feedback = std::max(feedback, frames);
                ++flights;
            }
        }
        state.ResumeTiming();
    }
    state.counters["tap_to_feedback_frames"] = feedback;
    state.counters["flights"] = static_cast<double>(flights);
    state.counters["draws/frame"] = frames ? static_cast<double>(draws) / static_cast<double>(frames) : 0;
    state.counters["batches/frame"] = frames ? static_cast<double>(batches) / static_cast<double>(frames) : 0;
    if (flights == 0) state.SkipWithError("no collect flight started: the frames measured are not a level's");
}
BENCHMARK(BM_GameplayFrameWithCollectFlight)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
