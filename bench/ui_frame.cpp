// One frame, engine::Engine::Get().Step(1/60 s), of a scene shaped like the gameplay screen with its UI: the
// world of render_frame.cpp (a 4096 x 2048 background, 60 sprites from one atlas, 10 of them moved by running
// tweens) and over it a 1080 x 1920 canvas with 80 graphics (plain, sliced and filled images from a UI atlas)
// and 20 labels (Latin, and a few with Chinese), with an event system following no pointer. Drawn through the
// null renderer and through the software renderer at 1080 x 1920.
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
#include "engine/core/random.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/software_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

constexpr float Frame = 1.f / 60;

// The pixels lie row by row, four bytes each: at width 4096 the pixel (1, 2) starts at byte (2 *
// 4096 + 1) * 4 = 32772. The casts to uint8_t let red and green wrap every 256 pixels, so the same
// size gives the same picture on every call.
std::shared_ptr<engine::Texture> PatternTexture(int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>((x ^ y) >> 3);
            // Bands 8 pixels wide, one every 128 pixels in both directions, are translucent and
            // the rest is opaque: x = 130 leaves 2 and gets 160, x = 140 leaves 12 and gets 255
            // unless y falls in a band. A drawn sprite therefore has both kinds of pixel.
            p[3] = (x % 128 < 8 || y % 128 < 8) ? 160 : 255;
        }
    }
    return std::make_shared<engine::Texture>(width, height, std::move(rgba));
}

// Cuts square i out of a grid of eight columns, counted row by row. For i = 10 and size 128 that
// is column 2, row 1, so the rect starts at (256, 128). The division i / 8 must stay in integers,
// or the rows would slide. The caller keeps i inside the texture: 64 cells of 128 fill 1024 x 1024
// exactly.
std::shared_ptr<engine::Sprite> Cell(const std::shared_ptr<engine::Texture>& texture, int i, float size) {
    const engine::Rect rect{static_cast<float>(i % 8) * size, static_cast<float>(i / 8) * size, size, size};
    return std::make_shared<engine::Sprite>(texture, rect, engine::Vector2{0.5f, 0.5f}, 100.f, std::vector<engine::Polygon>{});
}

// The assets the level's and the screen's bundles would hold.
struct Art {
    // Members are initialised in the order of their declaration, so this texture has to stay above
    // the sprite built from it.
    std::shared_ptr<engine::Texture> backgroundTexture = PatternTexture(4096, 2048);
    std::shared_ptr<engine::Sprite> background = std::make_shared<engine::Sprite>(
        backgroundTexture, engine::Rect{0, 0, 4096, 2048}, engine::Vector2{0.5f, 0.5f}, 100.f, std::vector<engine::Polygon>{});
    std::shared_ptr<engine::Texture> atlas = PatternTexture(1024, 1024);
    std::shared_ptr<engine::Texture> uiAtlas = PatternTexture(512, 512);
    std::vector<std::shared_ptr<engine::Sprite>> targets, ui;

    Art() {
        for (int i = 0; i < 64; ++i) targets.push_back(Cell(atlas, i, 128));
        for (int i = 0; i < 16; ++i) {
            ui.push_back(Cell(uiAtlas, i, 64));
            // With 16 on each side, a 64 x 64 cell keeps a 32 x 32 middle for the sliced images.
            ui.back()->SetBorder({16, 16, 16, 16});
        }
    }
};

void BuildWorld(const Art& art) {
    // The fixed seed gives the targets the same places and angles in every run, which keeps the
    // timings comparable.
    engine::Random::InitState(42);
    engine::Node* cameraNode = engine::Node::Create("Main Camera");
    cameraNode->GetTransform()->SetPosition({0, 0, -10});
    // 10.24 is half of 2048 / 100, the background's height divided by the 100 given to its sprite.
    cameraNode->AddComponent<engine::render::Camera>()->SetOrthographicSize(10.24f);
    engine::Node* scene = engine::Node::Create("Scene");
    auto* background = engine::Node::CreateChild("Background", scene)->AddComponent<engine::render::SpriteRenderer>();
    background->SetSprite(art.background);
    // The targets take orders 0 to 3, so the background keeps an order of its own below them.
    background->SetSortingOrder(-100);
    for (int i = 0; i < 60; ++i) {
        engine::Node* node = engine::Node::CreateChild("Target_" + std::to_string(i), scene);
        node->GetTransform()->SetLocalPosition({engine::Random::Range(-5.5f, 5.5f), engine::Random::Range(-10.f, 10.f), 0});
        node->GetTransform()->SetLocalRotation(engine::Random::Range(0.f, 360.f));
        auto* sprite = node->AddComponent<engine::render::SpriteRenderer>();
        // The atlas holds 64 cells and i stops at 59, so the index stays in range and no two
        // targets share a cell.
        sprite->SetSprite(art.targets[static_cast<size_t>(i)]);
        sprite->SetSortingOrder(i % 4);
        if (i < 10) {
            // The durations run from 5 to 14, a different one for each moving target, so the
            // tweens do not all turn round in the same frame.
            engine::tween::DoLocalMove(node->GetTransform(), {0, 0, 0}, 5.f + static_cast<float>(i))
                .SetLoops(-1, engine::tween::LoopType::Yoyo);
        }
    }
}

// Hands back the node so that the caller can add its component in the same expression. Inside this
// namespace the plain name Rect means this function; the rectangle type is written engine::Rect.
engine::Node* Rect(const std::string& name, engine::Node* parent, engine::Vector2 at, engine::Vector2 size) {
    engine::Node* n = engine::Node::CreateUI(name, parent);
    n->GetRectTransform()->SetAnchoredPosition(at);
    n->GetRectTransform()->SetSizeDelta(size);
    return n;
}

// Returns the first label, which RunFrames rewrites in the counting variant. The pointer is not an
// owning one and is used only before Engine::Reset().
engine::ui::Text* BuildUi(const Art& art) {
    using namespace engine::ui;
    engine::Node::Create("EventSystem")->AddComponent<EventSystem>();
    engine::Node* canvasNode = engine::Node::CreateUI("GamePlayLayer");
    canvasNode->AddComponent<Canvas>();
    auto* scaler = canvasNode->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    // Equal to the screen size RunFrames sets before it builds the UI; change the two together.
    scaler->SetReferenceResolution({1080, 1920});
    canvasNode->AddComponent<GraphicRaycaster>();
    // A top bar, a bottom bar of target slots, buttons: 80 graphics in a 10 x 8 grid of panels.
    for (int i = 0; i < 80; ++i) {
        // Columns stand 100 apart from -450 to 450 and rows 220 apart from -800 to 740: i = 37 is
        // column 7, row 3, at (250, -140). Panels 90 wide leave gaps of 10, so they do not
        // overlap.
        const engine::Vector2 at{-450.f + static_cast<float>(i % 10) * 100, -800.f + static_cast<float>(i / 10) * 220};
        auto* image = Rect("Graphic_" + std::to_string(i), canvasNode, at, {90, 90})->AddComponent<Image>();
        image->SetSprite(art.ui[static_cast<size_t>(i) % art.ui.size()]);
        // Every third graphic keeps the type a new Image starts with; the others turn into sliced
        // and filled ones.
        if (i % 3 == 1) image->SetType(ImageType::Sliced);
        if (i % 3 == 2) {
            image->SetType(ImageType::Filled);
            // The amount goes from 0.3 to 0.9, so no filled image is empty or full: i = 5 gives
            // 0.8.
            image->SetFillAmount(0.3f + static_cast<float>(i % 7) * 0.1f);
        }
    }
    Text* counter = nullptr;
    for (int i = 0; i < 20; ++i) {
        const engine::Vector2 at{-270.f + static_cast<float>(i % 4) * 180, -700.f + static_cast<float>(i / 4) * 330};
        auto* label = Rect("Label_" + std::to_string(i), canvasNode, at, {170, 80})->AddComponent<Text>();
        label->SetFontSize(28);
        label->SetAlignment(TextAnchor::MiddleCenter);
        // Labels 0, 5, 10 and 15 mix Chinese with digits; the others carry a bold tag, so markup
        // is part of the text work.
        label->SetText(i % 5 == 0 ? "金币 " + std::to_string(i * 100) : "Stage " + std::to_string(i + 1) + " <b>gold</b>");
        if (!counter) counter = label;
    }
    return counter;
}

// The scene is built once per call, and only the loop over state is timed. The renderer is set
// before the first step, so the warm-up frame already goes through the one being measured.
void RunFrames(benchmark::State& state, std::unique_ptr<engine::render::Renderer> renderer, bool counting) {
    engine::platform::Device::SetScreenSize(1080, 1920);
    Art art;
    BuildWorld(art);
    engine::ui::Text* counter = BuildUi(art);
    engine::render::SetRenderer(std::move(renderer));
    engine::Engine& e = engine::Engine::Get();
    e.Step(Frame);  // the first frame starts the tweens and rasterises the glyphs
    int gold = 0;
    for (auto _ : state) {
        // The number rises with each iteration, so the label never gets the text it already has.
        if (counting) counter->SetText(std::to_string(gold++));
        e.Step(Frame);
    }
    // A reference into the current renderer: the counters must be copied out before
    // SetRenderer(nullptr) below.
    const engine::render::RenderStats& stats = engine::render::GetRenderer()->Stats();
    state.counters["draws"] = stats.drawCalls;
    state.counters["batches"] = stats.batches;
    engine::render::SetRenderer(nullptr);
    // Google Benchmark may call the function several times while it looks for an iteration count,
    // and every call builds a new scene, so the old one has to go first.
    engine::Engine::Reset();
}

void NullRendererUiFrame(benchmark::State& state) {
    RunFrames(state, std::make_unique<engine::render::NullRenderer>(), false);
}
// Read against NullRendererUiFrame: the difference is the price of one changed label per frame.
void NullRendererUiFrameCounting(benchmark::State& state) {
    RunFrames(state, std::make_unique<engine::render::NullRenderer>(), true);
}
void SoftwareRendererUiFrame(benchmark::State& state) {
    RunFrames(state, std::make_unique<engine::render::SoftwareRenderer>(), false);
}

}  // namespace

BENCHMARK(NullRendererUiFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(NullRendererUiFrameCounting)->Unit(benchmark::kMillisecond);
BENCHMARK(SoftwareRendererUiFrame)->Unit(benchmark::kMillisecond);
