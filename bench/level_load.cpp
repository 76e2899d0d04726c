// A level from GameManager::LoadLevel to LevelLoadedEvent, headless: the gameplay screen (a bare one), the
// description, a 4096 x 2048 background and a 24-object atlas from bundles on disk, the scene built, and the
// one-frame wait before the level is announced. Headless frames wait for the loads in flight, as
// `findscape --headless` does; the time is wall-clock time. Each round exits the level, which closes its
// bundles, so the next one opens and decodes them again. The content is made once, with the pack library.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/config_manager.h"
#include "config/level_config_table.h"
#include "content/asset_bundle_manager.h"
#include "content/config_text_loader.h"
#include "data/db.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/platform/paths.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/task/main_thread.h"
#include "engine/ui/canvas.h"
#include "events/event_center.h"
#include "gameplay/game_manager.h"
#include "gameplay/gameplay_events.h"
#include "layers/layer_loader.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "pack/image.h"
#include "pack/pack.h"

namespace {

namespace fs = std::filesystem;
using App::GamePlay::GameManager;
using App::UI::LayerTag;

// The grid below has 8 columns, so 24 objects fill three rows. The segment column of the level
// table is the literal 8|8|8, which adds up to the same 24, so a change here has to be carried
// over there by hand.
constexpr int kObjects = 24;

// Owns a temporary folder with three parts: src for the generated sources, out for the packed
// result and data for what the game writes. The process id in the name keeps two runs at the same
// time apart, and the constructor first clears what an earlier process with the same id may have
// left.
class Content {
public:
    Content() : root_(fs::temp_directory_path() / ("findscape-bench-level-" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        const fs::path src = root_ / "src";
        Write(src / "content.json", R"({"versionNum": 1})");

        // A picture with detail: gradients and a noisy channel, so it compresses like art, not like a fill.
        uint32_t seed = 2024;
        // A linear congruential generator with a fixed seed, so every run packs the same picture.
        // The unsigned product wraps modulo 2^32 by definition. The pixels take the top four bits
        // (0 to 15), since the low bits of such a generator repeat after short periods.
        auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
        pack::Image background(4096, 2048);
        for (int y = 0; y < background.height; ++y) {
            for (int x = 0; x < background.width; ++x) {
                uint8_t* p = &background.rgba[(static_cast<size_t>(y) * background.width + x) * 4];
                p[0] = static_cast<uint8_t>(x / 16);
                p[1] = static_cast<uint8_t>(y / 8);
                p[2] = static_cast<uint8_t>(next() >> 28);
                p[3] = 255;
            }
        }
        Write(src / "bundles/levels/benchscene/Background.png", pack::EncodePng(background));

        std::string targets;
        std::string sequence;
        for (int i = 0; i < kObjects; ++i) {
            // Sizes run from 120 to 239 and vary so the atlas has to pack unequal pictures: object
            // 3 gets 120 + 111 = 231, object 4 gets 120 + 148 % 120 = 148.
            const int size = 120 + (i * 37) % 120;
            pack::Image object(size, size);
            const float r = size / 2.f - 2;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const float dx = x + 0.5f - size / 2.f, dy = y + 0.5f - size / 2.f;
                    uint8_t* p = &object.rgba[(static_cast<size_t>(y) * size + x) * 4];
                    p[0] = static_cast<uint8_t>(i * 11), p[1] = static_cast<uint8_t>(x * 2),
                    p[2] = static_cast<uint8_t>(y * 2);
                    // Alpha is either 255 or 0, which cuts out a diamond stretched vertically by
                    // the 0.7. At size 120, r is 58: the shape ends 58 pixels left and right of
                    // the centre, but is still about 16 pixels wide to each side where the top and
                    // bottom edges clip it.
                    p[3] = std::fabs(dx) + std::fabs(dy) * 0.7f <= r ? 255 : 0;
                }
            }
            const std::string name = "Object" + std::to_string(i);
            Write(src / "bundles/levels/benchscene/Objects.atlas" / (name + ".png"), pack::EncodePng(object));
            // Columns run from -16 to 15.5 and rows are -6, 0 and 6. Object 10 is column 2, row 1,
            // so it lands at x = -16 + 9 = -7, y = 0.
            const float x = -16 + static_cast<float>(i % 8) * 4.5f;
            const float y = -6 + static_cast<float>(i / 8) * 6;
            // Ids count from 1 while sprite names count from 0, so target 1 shows Object0. The
            // comma goes before each entry but the first, which keeps the array valid JSON without
            // a trailing one. Rotations are whole numbers from -45 to 44.
            targets += std::string(i ? ",\n" : "") + R"(    {"Id": )" + std::to_string(i + 1) + R"(, "SpritePath": ")" +
                       name + R"(", "Position": {"x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y) +
                       R"(}, "Rotation": )" + std::to_string((i * 23) % 90 - 45) +
                       R"(, "ScaleX": 0.9, "ScaleY": 0.9, "SortingOrder": 2})";
            sequence += (i ? "|" : "") + std::to_string(i + 1);
        }
        // The first cover names target 1 in FollowTargetID and gives its position relative to it;
        // the second has no such field. Both reuse sprites of the atlas, so the covers add no
        // pictures.
        Write(
            src / "bundles/levels/bench/Level.json",
            "{\n  \"BackgroundPath\": \"levels/benchscene/Background\",\n  \"AtlasPath\": "
            "\"levels/benchscene/Objects\",\n"
            "  \"Targets\": [\n" +
                targets +
                "\n  ],\n  \"Covers\": [\n"
                R"(    {"SpritePath": "Object3", "LocalPosition": {"x": 0.9, "y": 0}, "SortingOrder": 3, "FollowTargetID": 1},
    {"SpritePath": "Object5", "LocalPosition": {"x": 0, "y": 8.5}, "SortingOrder": 1})"
                "\n  ]\n}\n");
        Write(src / "bundles/config/tables/LevelConfig.csv",
              "#Id,Scene,TargetSequence,TargetSegment\n1,levels/bench/Level," + sequence + ",8|8|8\n");
        Write(src / "bundles/ui/gameplay/GamePlayLayer.template.json",
              R"({"name": "GamePlayLayer", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [0, 0],
                  "size": [0, 0], "components": [{"type": "LayerContent"}]})");

        pack::PackOptions options;
        options.source = src;
        options.output = root_ / "out";
        options.quiet = true;
        std::ostringstream out, err;
        // RunPack reports failure through its exit code and the err stream. Throwing here stops
        // the benchmark before it could time a level whose content is not there.
        if (pack::RunPack(options, out, err).exitCode != 0)
            throw std::runtime_error("content build failed: " + err.str());
    }
    ~Content() {
        // The error_code overload is used because a destructor must not throw; a folder that
        // cannot be removed is left behind.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    fs::path Packaged() const { return root_ / "out"; }
    fs::path Data() const { return root_ / "data"; }

private:
    static void Write(const fs::path& path, std::string_view data) {
        fs::create_directories(path.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the packer reads it. Binary mode keeps the PNG bytes untranslated.
        std::ofstream(path, std::ios::binary) << data;
    }
    static void Write(const fs::path& path, const engine::platform::Bytes& data) {
        Write(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    }

    fs::path root_;
};

void BM_LoadLevelToAnnounced(benchmark::State& state) {
    // The library may call this function several times while it settles the number of iterations.
    // The static builds the content on the first call only and removes it at program exit.
    static const Content content;
    engine::Debug::SetConsoleOutput(false);
    engine::MainThread::SetWaitForBackgroundWork(true);
    engine::Engine::Reset();
    engine::render::SetRenderer(std::make_unique<engine::render::NullRenderer>());
    engine::platform::Paths::SetPackagedFolder(content.Packaged());
    engine::platform::Paths::SetWritableFolder(content.Data());
    auto* bundles = Tolmar::ABM::AssetBundleManager::Instance();
    bundles->Init("assetpack/vc", "");
    App::Data::DB::Init("bench");
    // The config manager is a singleton that outlives one call of this function, so it is torn
    // down before the table is loaded again from the bundles.
    App::Config::ConfigManager::Instance().Destroy();
    App::Config::ConfigManager::SetTextLoader(&Tolmar::ABM::LoadConfigTextAsync);
    // The load completes over several frames, so the engine is stepped until it is done;
    // LoadLevel(1) below needs the row with id 1 from this table.
    auto config = App::Config::ConfigManager::Instance().LoadConfigsAsync(
        {App::Config::ConfigClass::Of<App::Config::LevelConfigTable>()});
    while (!config.IsCompleted()) engine::Engine::Get().Step(1.f / 60);
    engine::Node* node = engine::Node::CreateUI("LayerManager");
    node->AddComponent<engine::ui::Canvas>();
    auto* layers = node->AddComponent<Tolmar::Layer::LayerManager>();
    layers->CreateLayer(LayerTag::GamePlay, nullptr);
    layers->CreateLayer(LayerTag::Main, nullptr);
    layers->AddAsyncLayerLoader(&App::UI::LayerLoader::LoadLayerAsync);
    engine::Engine::Get().Step(1.f / 60);

    int announced = 0;
    Tolmar::EventCenter::EventSubscriber subscriber;
    subscriber.Subscribe(Tolmar::EventCenter::EventHandler<App::GamePlay::LevelLoadedEvent>(
        [&](App::GamePlay::LevelLoadedEvent&) { ++announced; }));
    GameManager* manager = GameManager::Instance();
    int64_t frames = 0;
    for (auto _ : state) {
        const int before = announced;
        const int64_t start = engine::Time::FrameCount();
        manager->LoadLevel(1);
        // Three ways out: the event raised the counter above its value at the start of the round,
        // the manager no longer has a game, or 600 frames (10 seconds of game time) have passed.
        // The check after the loop tells success from the other two.
        while (announced == before && manager->Game() && engine::Time::FrameCount() - start < 600) {
            engine::Engine::Get().Step(1.f / 60);
        }
        frames = engine::Time::FrameCount() - start;
        if (announced == before) {
            state.SkipWithError(("the level was not announced: " + manager->LastLoadError()).c_str());
            break;
        }
        // Leaving the level and the frame after it stay off the clock, so a round times only the
        // way in.
        state.PauseTiming();
        manager->ExitLevel();
        engine::Engine::Get().Step(1.f / 60);  // the scene's destroy
        state.ResumeTiming();
    }
    // This is the count of the last round, not a mean over the rounds.
    state.counters["frames"] = static_cast<double>(frames);
    // The handler holds a reference to the local counter, so it has to be unsubscribed before this
    // function returns.
    subscriber.Dispose();
    engine::Engine::Reset();
}
BENCHMARK(BM_LoadLevelToAnnounced)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
