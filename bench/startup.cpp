// The start-up, headless, from the first frame to the main screen: the start scene of the built resources,
// the six steps over the bundles the content target builds (assetpack next to this program), and the main
// screen's opening. Headless frames wait for the loads in flight, as `findscape --headless` does, so the
// frame count is the same on every machine; the time is the wall-clock time of the whole way.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "app/start_scene.h"
#include "config/config_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/task/main_thread.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "startup/application_loader.h"

namespace {

namespace fs = std::filesystem;
using Tolmar::Layer::LayerManager;

bool MainScreenShown() {
    LayerManager* layers = LayerManager::Instance();
    auto* main = layers->GetLayerController(App::UI::LayerTag::Main);
    auto* loading = layers->GetLayerController(App::UI::LayerTag::Loading);
    return main && main->ContentCount() > 0 && loading && loading->ContentCount() == 0;
}

void BM_StartUpToMainScreen(benchmark::State& state) {
    const fs::path data = fs::temp_directory_path() / ("findscape-bench-startup-" + std::to_string(::getpid()));
    engine::platform::Paths::SetPackagedFolder(engine::platform::Paths::ExecutableFolder() / "assetpack");
    engine::platform::Paths::SetWritableFolder(data);
    engine::platform::Device::SetScreenSize(540, 960);
    engine::Debug::SetConsoleOutput(false);
    engine::MainThread::SetWaitForBackgroundWork(true);
    std::shared_ptr<engine::Template> scene;
    try {
        scene = app::LoadStartScene();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Engine::Reset();
        App::Loading::ApplicationLoader::SetSdkInitialized(false);
        App::Config::ConfigManager::Instance().Destroy();
        engine::render::SetRenderer(std::make_unique<engine::render::NullRenderer>());
        state.ResumeTiming();

        app::InstantiateStartScene(*scene);
        const int64_t start = engine::Time::FrameCount();
        while (!MainScreenShown() && engine::Time::FrameCount() - start < 600) engine::Engine::Get().Step(1.f / 60);
        frames = engine::Time::FrameCount() - start;
        if (!MainScreenShown()) {
            state.SkipWithError("the main screen did not open within 600 frames");
            break;
        }
    }
    state.counters["frames"] = static_cast<double>(frames);
    engine::Engine::Reset();
    engine::render::SetRenderer(nullptr);
    std::error_code ec;
    fs::remove_all(data, ec);
}

BENCHMARK(BM_StartUpToMainScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
