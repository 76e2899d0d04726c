// The soak: 180 levels in one process, the bot playing levels 1 to 30 six times over through the pointer
// input, headless with the null renderer over the built content. It prints the resident memory after every
// 30 levels; the counter growth_percent is how much the last figure lies above the first (a level that
// leaves something behind makes it grow round by round).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "app/autoplay_bot.h"
#include "app/command_line.h"
#include "app/start_scene.h"
#include "content/asset_bundle_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/platform/device.h"
#include "engine/platform/memory.h"
#include "engine/platform/paths.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/task/main_thread.h"
#include "startup/application_initializer.h"

namespace {

constexpr int kRounds = 6;

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

void BM_Soak180Levels(benchmark::State& state) {
    engine::platform::KeepLargeBlocksMapped();  // as the game starts
    engine::Debug::SetEnabled(false);
    engine::platform::Device::SetScreenSize(1080, 1920);
    engine::MainThread::SetWaitForBackgroundWork(true);
    engine::render::SetRenderer(std::make_unique<engine::render::NullRenderer>());
    const std::filesystem::path bin = engine::platform::Paths::ExecutableFolder();
    engine::platform::Paths::SetPackagedFolder(bin / "assetpack");
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("findscape-soak-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::platform::Paths::SetWritableFolder(data);
    engine::Node* scene = app::InstantiateStartScene(*app::LoadStartScene());
    scene->GetComponentInChildren<App::Loading::ApplicationInitializer>()->SetRandomSeed(1);
    Tolmar::ABM::AssetBundleManager::Instance()->SetupRemote(app::BuiltContentServerUrl());

    std::vector<double> resident;
    int won = 0, played = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            std::ostringstream out;
            app::AutoplaySettings settings;
            settings.levels = {{1, 30}};
            settings.seed = static_cast<uint64_t>(round + 1);
            app::AutoplayBot bot(out, settings);
            bot.Attach();
            for (int frame = 0; frame < 2000000 && !bot.Done(); ++frame) engine::Engine::Get().RunFrames(1);
            for (const auto& result : bot.Results()) won += result.won;
            played += static_cast<int>(bot.Results().size());
            resident.push_back(ResidentMiB());
            std::printf("after %3d levels: %.1f MiB resident\n", played, resident.back());
            std::fflush(stdout);
        }
    }
    std::filesystem::remove_all(data);
    state.counters["levels"] = played;
    state.counters["won"] = won;
    state.counters["first_MiB"] = resident.front();
    state.counters["last_MiB"] = resident.back();
    state.counters["growth_percent"] = (resident.back() / resident.front() - 1) * 100;
    if (played != kRounds * 30 || won != played) state.SkipWithError("the bot did not win every level");
}
BENCHMARK(BM_Soak180Levels)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
