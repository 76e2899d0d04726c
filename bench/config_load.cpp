// Loading all six configuration classes of the demo game from its sample files. The files are read once into
// memory and handed out through the configuration manager's text loader, so this measures the parsing and
// registration alone, not the bundle reads.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "config/config_manager.h"
#include "config/level_config_table.h"

namespace {

using App::Config::ConfigManager;

std::map<std::string, std::string> ReadSampleFiles() {
    const std::filesystem::path bundles = std::filesystem::path(FINDSCAPE_SOURCE_DIR) / "assets" / "bundles";
    std::map<std::string, std::string> files;
    for (const char* folder : {"config/tables", "config/consts"}) {
        for (const auto& entry : std::filesystem::directory_iterator(bundles / folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            files[std::string(folder) + "/" + entry.path().stem().string()] = text.str();
        }
    }
    return files;
}

void BM_LoadAllConfigs(benchmark::State& state) {
    static const std::map<std::string, std::string> files = ReadSampleFiles();
    size_t bytes = 0;
    for (const auto& [path, text] : files) bytes += text.size();
    ConfigManager::SetTextLoader([](std::string bundle, std::string asset) {
        auto it = files.find(bundle + "/" + asset);
        return engine::FromResult(it == files.end() ? std::optional<std::string>() : std::optional(it->second));
    });
    ConfigManager& manager = ConfigManager::Instance();
    for (auto _ : state) {
        engine::Task<> load = manager.LoadAllConfigsAsync();
        if (!load.IsCompletedSuccessfully()) {
            state.SkipWithError("loading the sample configuration failed");
            break;
        }
        benchmark::DoNotOptimize(manager.GetConfig<App::Config::LevelConfigTable>());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["files"] = static_cast<double>(files.size());
    ConfigManager::SetTextLoader(nullptr);
}
BENCHMARK(BM_LoadAllConfigs)->Unit(benchmark::kMicrosecond);

}  // namespace
