// A real level's frame in a window (level 30 of the built content, 540 x 960, vsync off), drawn by the SDL
// renderer on whatever GL the display offers (Mesa's software GL under Xvfb): the whole gameplay frame (the
// scene and the gameplay screen's HUD) and the scene alone (the HUD's layer hidden). Needs a display; without
// one it skips. Also the whole frame on a still screen, where a frame like the one shown is not drawn again.
// Counters: draws/frame, batches/frame (SDL_RenderGeometry calls), shown/frame, resident_MiB.
//
// With FINDSCAPE_PEER_DIR set, it first writes the scene's draws into its "scene" folder as they reach the
// renderer (each texture as a PNG, each batch's triangles in device pixels), and the whole frame's, HUD
// included, into "whole", so scripts/peer-frame can draw the same with another engine and compare.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/bundle/texture.h"
#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "gameplay/game.h"
#include "gameplay/game_manager.h"
#include "layers/layer_controller.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "pack/image.h"
#include "support/built_game.h"

namespace {

namespace fs = std::filesystem;
using App::GamePlay::GameManager;
using App::UI::LayerTag;

constexpr int kLevel = 30;
constexpr int kWidth = 540, kHeight = 960;

using bench::Step;

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Keeps the batches of one frame, as the window's backend would be sent them.
class Recorder final : public engine::render::Renderer {
public:
    struct Kept {
        const engine::Texture* texture;
        std::vector<engine::render::Vertex> vertices;
        std::vector<uint32_t> indices;
    };
    std::vector<Kept> kept;
    bool recording = false;

protected:
    void OnBeginFrame(int, int, engine::Color) override {}
    void SubmitBatch(const Batch& batch) override {
        if (recording)
            kept.push_back({batch.texture,
                            {batch.vertices.begin(), batch.vertices.end()},
                            {batch.indices.begin(), batch.indices.end()}});
    }
    void OnEndFrame() override {}
};

// Writes the scene's batches (the background's and the level atlas's), or every batch, for the peer script.
void WriteScene(const Recorder& recorder, const fs::path& folder, bool whole) {
    fs::create_directories(folder);
    std::set<const engine::Texture*> scene;
    App::GamePlay::Game* game = GameManager::Instance()->Game();
    scene.insert(game->BackgroundRenderer()->GetSprite()->GetTexture().get());
    for (int32_t id : game->LevelConfig().TargetSequence) {
        if (auto sprite = game->GetTargetSprite(id)) scene.insert(sprite->GetTexture().get());
    }
    std::map<const engine::Texture*, int> ids;
    std::ofstream out(folder / "scene.txt");
    for (const Recorder::Kept& batch : recorder.kept) {
        if (!whole && !scene.contains(batch.texture)) continue;
        auto [it, added] = ids.emplace(batch.texture, static_cast<int>(ids.size()));
        if (added) {
            pack::Image image(1, 1);  // plain shapes: white, tinted by their vertices
            image.rgba = {255, 255, 255, 255};
            if (const engine::Texture* t = batch.texture) {
                image = pack::Image(t->Width(), t->Height());
                std::copy(t->Pixels().begin(), t->Pixels().end(), image.rgba.begin());
            }
            const std::string file = "texture" + std::to_string(it->second) + ".png";
            auto png = pack::EncodePng(image);
            std::ofstream(folder / file, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
            out << "texture " << it->second << " " << file << "\n";
        }
        out << "batch " << it->second << " " << batch.vertices.size() << " " << batch.indices.size() << "\n";
        for (const auto& v : batch.vertices) {
            out << v.position.x << " " << v.position.y << " " << v.uv.x << " " << v.uv.y << " " << int(v.color.r) << " "
                << int(v.color.g) << " " << int(v.color.b) << " " << int(v.color.a) << "\n";
        }
        for (uint32_t index : batch.indices) out << index << " ";
        out << "\n";
    }
}

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~Window() {
        engine::render::SetRenderer(nullptr);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

// The game on level 30 in a window; false when there is no display.
bool StartGame() {
    static std::unique_ptr<Window> window;
    static bool started = [] {
        if (!std::getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        auto owned = std::make_unique<Recorder>();
        Recorder* recorder = owned.get();
        engine::render::SetRenderer(std::move(owned));
        bench::StartBuiltGame(kWidth, kHeight, "findscape-bench-window-" + std::to_string(::getpid()));
        bench::LoadLevelWithItsTargets(kLevel);
        Step(60);
        if (const char* peer = std::getenv("FINDSCAPE_PEER_DIR")) {
            recorder->recording = true;
            Step();
            WriteScene(*recorder, fs::path(peer) / "scene", false);
            WriteScene(*recorder, fs::path(peer) / "whole", true);
        }
        window = std::make_unique<Window>();
        window->window =
            SDL_CreateWindow("findscape bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
        window->renderer = window->window ? SDL_CreateRenderer(window->window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!window->renderer) return false;
        engine::render::SetRenderer(std::make_unique<engine::render::SdlRenderer>(window->renderer));
        Step(30);  // every texture uploaded
        return true;
    }();
    return started;
}

// `redraw`: every frame is drawn and shown, as when something on the screen moves; otherwise a frame like the
// one shown is not drawn again (a still screen).
void Frames(benchmark::State& state, bool hud, bool redraw) {
    if (!StartGame()) {
        state.SkipWithError("no display (run it under xvfb-run)");
        return;
    }
    Tolmar::Layer::LayerManager::Instance()->SetLayerVisible(LayerTag::GamePlay, hud);
    Step(5);
    int64_t frames = 0, draws = 0, batches = 0, shown = 0;
    for (auto _ : state) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        if (redraw) engine::render::GetRenderer()->RedrawNextFrame();
        Step();
        const auto& stats = engine::render::GetRenderer()->Stats();
        ++frames;
        draws += stats.drawCalls;
        batches += stats.batches;
        shown += stats.unchanged ? 0 : 1;
    }
    Tolmar::Layer::LayerManager::Instance()->SetLayerVisible(LayerTag::GamePlay, true);
    state.counters["draws/frame"] = static_cast<double>(draws) / static_cast<double>(frames);
    state.counters["batches/frame"] = static_cast<double>(batches) / static_cast<double>(frames);
    state.counters["shown/frame"] = static_cast<double>(shown) / static_cast<double>(frames);
    state.counters["resident_MiB"] = ResidentMiB();
}

void BM_WindowGameplayFrame(benchmark::State& state) { Frames(state, true, true); }
void BM_WindowSceneFrame(benchmark::State& state) { Frames(state, false, true); }
void BM_WindowGameplayStillFrame(benchmark::State& state) { Frames(state, true, false); }
BENCHMARK(BM_WindowGameplayFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_WindowSceneFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_WindowGameplayStillFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
