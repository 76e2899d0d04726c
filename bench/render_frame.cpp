// One frame, engine::Engine::Get().Step(1/60 s), of a scene shaped like the gameplay screen: a 4096 x 2048
// background sprite that fills the view's height, 60 sprites from one atlas over it (10 of them moved by
// running tweens), drawn through the null renderer and through the software renderer at 1080 x 1920.
//
// WindowFrame draws it in a 1080 x 1920 window through the SDL renderer (the system's GL, vsync off, so the
// figure is the frame's own cost) with a fully opaque background: /opaque:0 blends it as every texture was
// blended before, /opaque:1 marks it opaque as the content build does, so it is drawn with blending off. It
// needs a display: `xvfb-run -s "-screen 0 1200x2000x24" build/bin/bench_render_frame`.
//
// The UI joins here once the UI layer lands: 80 graphics and 20 text labels on a canvas, drawn by its pass at
// engine::render::kCanvasPassOrder. Until then the figures are the world's alone.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <memory>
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
#include "engine/render/sdl_renderer.h"
#include "engine/render/software_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/shortcuts.h"

namespace {

constexpr float Frame = 1.f / 60;

std::shared_ptr<engine::Texture> PatternTexture(int width, int height, bool opaque = false) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>((x ^ y) >> 3);
            p[3] = !opaque && (x % 128 < 8 || y % 128 < 8) ? 160 : 255;  // some see-through texels, as art has
        }
    }
    return std::make_shared<engine::Texture>(width, height, std::move(rgba));
}

// The assets a level's bundles would hold.
struct LevelArt {
    explicit LevelArt(bool opaqueBackground = false) : backgroundTexture(PatternTexture(4096, 2048, opaqueBackground)) {
        for (int i = 0; i < 64; ++i) {
            const engine::Rect cell{static_cast<float>(i % 8) * 128, static_cast<float>(i / 8) * 128, 128, 128};
            targets.push_back(std::make_shared<engine::Sprite>(atlas, cell, engine::Vector2{0.5f, 0.5f}, 100.f,
                                                               std::vector<engine::Polygon>{}));
        }
    }

    std::shared_ptr<engine::Texture> backgroundTexture;
    std::shared_ptr<engine::Sprite> background = std::make_shared<engine::Sprite>(
        backgroundTexture, engine::Rect{0, 0, 4096, 2048}, engine::Vector2{0.5f, 0.5f}, 100.f, std::vector<engine::Polygon>{});
    std::shared_ptr<engine::Texture> atlas = PatternTexture(1024, 1024);
    std::vector<std::shared_ptr<engine::Sprite>> targets;
};

void BuildScene(const LevelArt& art) {
    engine::platform::Device::SetScreenSize(1080, 1920);
    engine::Random::InitState(42);
    engine::Node* cameraNode = engine::Node::Create("Main Camera");
    cameraNode->GetTransform()->SetPosition({0, 0, -10});
    cameraNode->AddComponent<engine::render::Camera>()->SetOrthographicSize(10.24f);  // the background's height

    engine::Node* scene = engine::Node::Create("Scene");
    auto* background = engine::Node::CreateChild("Background", scene)->AddComponent<engine::render::SpriteRenderer>();
    background->SetSprite(art.background);
    background->SetSortingOrder(-100);
    for (int i = 0; i < 60; ++i) {
        engine::Node* node = engine::Node::CreateChild("Target_" + std::to_string(i), scene);
        node->GetTransform()->SetLocalPosition({engine::Random::Range(-5.5f, 5.5f), engine::Random::Range(-10.f, 10.f), 0});
        node->GetTransform()->SetLocalRotation(engine::Random::Range(0.f, 360.f));
        node->GetTransform()->SetLocalScale({engine::Random::Range(0.6f, 1.4f), engine::Random::Range(0.6f, 1.4f), 1});
        auto* sprite = node->AddComponent<engine::render::SpriteRenderer>();
        sprite->SetSprite(art.targets[static_cast<size_t>(i)]);
        sprite->SetSortingOrder(i % 4);
        if (i < 10) {
            engine::tween::DoLocalMove(node->GetTransform(), {0, 0, 0}, 5.f + static_cast<float>(i))
                .SetLoops(-1, engine::tween::LoopType::Yoyo);
        }
    }
}

void RunFrames(benchmark::State& state, std::unique_ptr<engine::render::Renderer> renderer, const LevelArt& art = LevelArt()) {
    BuildScene(art);
    engine::render::SetRenderer(std::move(renderer));
    engine::Engine& e = engine::Engine::Get();
    e.Step(Frame);  // the first frame starts the tweens (and, in a window, uploads the textures)
    for (auto _ : state) e.Step(Frame);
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

void WindowFrame(benchmark::State& state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display (run it under xvfb-run)");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench_render_frame", 0, 0, 1080, 1920, 0);
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!sdl) {
        state.SkipWithError(SDL_GetError());
    } else {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(sdl, &info);
        state.SetLabel(info.name);
        LevelArt art(true);
        art.backgroundTexture->SetOpaque(state.range(0) != 0);
        RunFrames(state, std::make_unique<engine::render::SdlRenderer>(sdl), art);
        SDL_DestroyRenderer(sdl);
    }
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

BENCHMARK(NullRendererFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(SoftwareRendererFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowFrame)->ArgName("opaque")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
