// One frame, engine::Engine::Get().Step(1/60 s), of a scene shaped like the gameplay screen with its UI: the
// world of render_frame.cpp (support/scenes.h: a 4096 x 2048 background, 60 sprites from one atlas, 10 of them
// moved by running tweens) and over it a 1080 x 1920 canvas with 80 graphics (plain, sliced and filled images from a UI
// atlas) and 20 labels (Latin, and a few with Chinese), with an event system following no pointer. Drawn through the
// null renderer and through the surface renderer at 1080 x 1920.
//
// The ...Counting variant changes one label's text every frame, as a gold counter does while it runs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/sprite.h"
#include "engine/bundle/texture.h"
#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/surface_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "support/scenes.h"

namespace {

// The screen's own art, beside the level's.
struct UiArt {
    std::shared_ptr<engine::Texture> atlas = bench::PatternTexture(512, 512);
    std::vector<std::shared_ptr<engine::Sprite>> sprites;

    UiArt() {
        for (int i = 0; i < 16; ++i) {
            sprites.push_back(bench::GridCell(atlas, i, 64));
            sprites.back()->SetBorder({16, 16, 16, 16});
        }
    }
};

// Hands back the node so that the caller can add its component in the same expression. Inside this
// namespace the plain name Rect means this function; the rectangle type is written engine::Rect.
engine::Node* Rect(const std::string& name, engine::Node* parent, engine::Vector2 at, engine::Vector2 size) {
    engine::Node* n = engine::Node::CreateUI(name, parent);
    n->GetRectTransform()->SetAnchoredPosition(at);
    n->GetRectTransform()->SetSizeDelta(size);
    return n;
}

engine::ui::Text* BuildUi(const UiArt& art) {
    using namespace engine::ui;
    engine::Node::Create("EventSystem")->AddComponent<EventSystem>();
    engine::Node* canvasNode = engine::Node::CreateUI("GamePlayLayer");
    canvasNode->AddComponent<Canvas>();
    auto* scaler = canvasNode->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    canvasNode->AddComponent<GraphicRaycaster>();
    // A top bar, a bottom bar of target slots, buttons: 80 graphics in a 10 x 8 grid of panels.
    for (int i = 0; i < 80; ++i) {
        const engine::Vector2 at{-450.f + static_cast<float>(i % 10) * 100, -800.f + static_cast<float>(i / 10) * 220};
        auto* image = Rect("Graphic_" + std::to_string(i), canvasNode, at, {90, 90})->AddComponent<Image>();
        image->SetSprite(art.sprites[static_cast<size_t>(i) % art.sprites.size()]);
        if (i % 3 == 1) image->SetType(ImageType::Sliced);
        if (i % 3 == 2) {
            image->SetType(ImageType::Filled);
            image->SetFillAmount(0.3f + static_cast<float>(i % 7) * 0.1f);
        }
    }
    Text* counter = nullptr;
    for (int i = 0; i < 20; ++i) {
        const engine::Vector2 at{-270.f + static_cast<float>(i % 4) * 180, -700.f + static_cast<float>(i / 4) * 330};
        auto* label = Rect("Label_" + std::to_string(i), canvasNode, at, {170, 80})->AddComponent<Text>();
        label->SetFontSize(28);
        label->SetAlignment(TextAnchor::MiddleCenter);
        label->SetText(i % 5 == 0 ? "金币 " + std::to_string(i * 100)
                                  : "Stage " + std::to_string(i + 1) + " <b>gold</b>");
        if (!counter) counter = label;
    }
    return counter;
}

void RunFrames(benchmark::State& state, std::unique_ptr<engine::render::Renderer> renderer, bool counting) {
    bench::LevelArt level;
    bench::BuildWorld(level);
    UiArt ui;
    engine::ui::Text* counter = BuildUi(ui);
    engine::render::SetRenderer(std::move(renderer));
    engine::Engine& e = engine::Engine::Get();
    e.Step(bench::kFrame);  // the first frame starts the tweens and rasterises the glyphs
    int gold = 0;
    for (auto _ : state) {
        if (counting) counter->SetText(std::to_string(gold++));
        e.Step(bench::kFrame);
    }
    const engine::render::RenderStats& stats = engine::render::GetRenderer()->Stats();
    state.counters["draws"] = stats.drawCalls;
    state.counters["batches"] = stats.batches;
    engine::render::SetRenderer(nullptr);
    engine::Engine::Reset();
}

void NullRendererUiFrame(benchmark::State& state) {
    RunFrames(state, std::make_unique<engine::render::NullRenderer>(), false);
}
void NullRendererUiFrameCounting(benchmark::State& state) {
    RunFrames(state, std::make_unique<engine::render::NullRenderer>(), true);
}
void SurfaceRendererUiFrame(benchmark::State& state) {
    RunFrames(state, std::make_unique<engine::render::SurfaceRenderer>(), false);
}

}  // namespace

BENCHMARK(NullRendererUiFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(NullRendererUiFrameCounting)->Unit(benchmark::kMillisecond);
BENCHMARK(SurfaceRendererUiFrame)->Unit(benchmark::kMillisecond);
