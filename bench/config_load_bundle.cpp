// Loading all six configuration classes from their bundles, as the start-up does: the bundles "config/tables"
// and "config/consts" open (deciphered where the content settings say so), each file is read as a text asset
// and parsed. The bundles are closed after each round, so every round opens them again.
// The content is the game's own (assets/), built once with the pack library into a temporary folder.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "config/config_manager.h"
#include "config/level_config_table.h"
#include "content/asset_bundle_manager.h"
#include "content/config_text_loader.h"
#include "engine/core/engine.h"
#include "engine/platform/paths.h"
#include "pack/pack.h"

namespace {

namespace fs = std::filesystem;

struct GameContent {
    fs::path root = fs::temp_directory_path() / ("findscape-bench-config-" + std::to_string(::getpid()));
    std::string password;

    GameContent() {
        fs::remove_all(root);
        pack::PackOptions options;
        options.source = fs::path(FINDSCAPE_SOURCE_DIR) / "assets";
        options.output = root / "out";
        options.quiet = true;
        std::ostringstream out, err;
        if (pack::RunPack(options, out, err).exitCode != 0)
            throw std::runtime_error("content build failed: " + err.str());
        std::ifstream settings(options.source / "content.json");
        if (settings) password = nlohmann::json::parse(settings).value("password", "");
        engine::platform::Paths::SetPackagedFolder(options.output);
        engine::platform::Paths::SetWritableFolder(root / "data");
    }
    ~GameContent() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

void BM_LoadAllConfigsFromBundles(benchmark::State& state) {
    static GameContent content;
    auto* manager = Tolmar::ABM::AssetBundleManager::Instance();
    manager->Init("assetpack/vc", content.password);
    App::Config::ConfigManager::SetTextLoader(&Tolmar::ABM::LoadConfigTextAsync);
    auto& configs = App::Config::ConfigManager::Instance();
    std::shared_ptr<App::Config::LevelConfigTable> previous;
    for (auto _ : state) {
        engine::Task<> load = configs.LoadAllConfigsAsync();
        while (!load.IsCompleted()) engine::Engine::Get().Step(1 / 60.f);
        auto levels = configs.GetConfig<App::Config::LevelConfigTable>();
        // A new table every round: the files were read again, not kept from the round before.
        if (!levels || levels == previous || levels->GetRowCount() == 0) {
            state.SkipWithError("the level table did not load from its bundle");
            break;
        }
        previous = levels;
        manager->UnloadAllAssetBundles(true, true);
    }
}
BENCHMARK(BM_LoadAllConfigsFromBundles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
