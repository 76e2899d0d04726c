/*
 * Drives a headless start-up for the end-to-end tests and records what it announces. SetUp clears
 * state that outlives a test and hooks up the failure reports; Begin then instantiates the start
 * scene from a packaged folder and attaches the recorders before any frame has run.
 * RunUntilMainScreen steps the engine until the main screen is up or a frame limit is reached.
 * Events, screen requests and timings are appended to the fixture's lists along the way, most of
 * them stamped with the frame number, and the tests read those lists afterwards. TearDown removes
 * the callbacks, since they capture the fixture.
 */
#include "startup_run.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/start_scene.h"
#include "config/config_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/device.h"
#include "engine/task/main_thread.h"
#include "engine/task/task.h"
#include "events/event_center.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "loading/loading_events.h"
#include "startup/application_initializer.h"
#include "startup/application_loader.h"

namespace startuptest {

using App::Loading::ApplicationLoader;
using Tolmar::EventCenter::EventHandler;
using Tolmar::Layer::LayerManager;

// Expected beside the test executable; Begin checks that the content is really there.
std::filesystem::path BuiltAssetpack() { return engine::platform::Paths::ExecutableFolder() / "assetpack"; }

// Read from the source tree on each call, so tests follow a change in content.json; a missing file
// or key throws.
std::string SourcePassword() {
    std::ifstream in(std::filesystem::path(FINDSCAPE_SOURCE_DIR) / "assets" / "content.json");
    return nlohmann::json::parse(in).at("password").get<std::string>();
}

// Looks in the source tree, not in the built pack. RunUntilMainScreen uses the answer to decide
// when a run is over.
bool MainLayerAvailable() {
    return std::filesystem::exists(std::filesystem::path(FINDSCAPE_SOURCE_DIR) /
                                   "assets/bundles/ui/main/MainLayer.template.json");
}

void StartupRun::SetUp() {
    engine::platform::Device::SetScreenSize(540, 960);
    // Loads finish in the frame after they start on any machine.
    engine::MainThread::SetWaitForBackgroundWork(true);
    ApplicationLoader::SetSdkInitialized(false);
    // The configuration is a singleton, so tables loaded by an earlier test would otherwise still
    // be there and hide a failed load.
    App::Config::ConfigManager::Instance().Destroy();
    // Failures arrive by two routes, exceptions nobody observed and failures the loader reports
    // itself, and both end up in failures_.
    engine::SetUnobservedFailureHandler(
        [this](std::exception_ptr error) { failures_.push_back(engine::DescribeException(error)); });
    ApplicationLoader::SetFailureListener(
        [this](const std::string&, const std::string& cause) { failures_.push_back(cause); });
}

void StartupRun::TearDown() {
    // Comes first, so no event can reach the recorders while the rest is being undone.
    subscriber_.Dispose();
    ApplicationLoader::SetStepTimingListener(nullptr);
    ApplicationLoader::SetFailureListener(nullptr);
    engine::MainThread::SetWaitForBackgroundWork(false);
    engine::SetUnobservedFailureHandler(nullptr);
    engine::platform::Paths::SetPackagedFolder({});
    // The start-up switches debug logging off, which would silence the tests that run after this
    // one.
    engine::Debug::SetEnabled(true);
}

// The assertions here leave only this function, not the calling test, which goes on after a failed
// Begin.
void StartupRun::Begin(const std::filesystem::path& packaged) {
    ASSERT_TRUE(std::filesystem::exists(packaged / "resources" / app::kStartSceneResource))
        << "no built content at " << packaged << ": build the content target";
    // Has to precede the loading of the start scene, which is read from the packaged folder.
    engine::platform::Paths::SetPackagedFolder(packaged);
    scene_ = app::InstantiateStartScene(*app::LoadStartScene());
    auto* initializer = scene_->GetComponentInChildren<App::Loading::ApplicationInitializer>();
    ASSERT_NE(initializer, nullptr);
    // Set before the first frame, while the initializer has not yet seeded the generator, so that
    // each run draws the same random numbers.
    initializer->SetRandomSeed(1234);

    subscriber_.Subscribe(
        EventHandler<App::Loading::LoadingProgressUpdated>([this](App::Loading::LoadingProgressUpdated& e) {
            progress_.push_back({e.Progress(), engine::Time::FrameCount()});
        }));
    subscriber_.Subscribe(EventHandler<App::Loading::LoadingInfoUpdated>([this](App::Loading::LoadingInfoUpdated& e) {
        infos_.push_back({e.Info(), engine::Time::FrameCount()});
    }));
    ApplicationLoader::SetStepTimingListener(
        [this](const std::string& step, int64_t, int64_t) { timedSteps_.push_back(step); });
    // Ahead of the game's own loader: notes each screen asked for and declines, so the game's loader serves it.
    LayerManager::Instance()->AddAsyncLayerLoader(
        [this](const std::string& path, Tolmar::Layer::Layer& layer) -> engine::Task<engine::Ptr<engine::Node>> {
            requests_.push_back({path, layer.LayerOrder(), engine::Time::FrameCount()});
            co_return nullptr;
        });
}

// Needs content on the main layer and none on the loading layer. Early in a run the controllers do
// not exist yet, hence the null checks; a missing one counts as not shown.
bool StartupRun::MainScreenShown() const {
    LayerManager* layers = LayerManager::Instance();
    auto* main = layers->GetLayerController(App::UI::LayerTag::Main);
    auto* loading = layers->GetLayerController(App::UI::LayerTag::Loading);
    return main && main->ContentCount() > 0 && loading && loading->ContentCount() == 0;
}

// True once the screen was asked for, even if it could not be loaded; path and layer must both
// match.
bool StartupRun::MainScreenRequested() const {
    return std::any_of(requests_.begin(), requests_.end(), [](const ScreenRequest& r) {
        return r.path == ApplicationLoader::MainLayerPath && r.layer == App::UI::LayerTag::Main;
    });
}

// Checks before each step, so a run that is already over costs no frame, and the limit ends a
// start-up that has stopped.
void StartupRun::RunUntilMainScreen(int limit) {
    auto over = [this] {
        if (MainScreenShown()) return true;
        auto* loading = LayerManager::Instance()->GetLayerController(App::UI::LayerTag::Loading);
        // Without a main screen template nothing can appear on the main layer, so the request
        // together with an empty loading layer counts as the end.
        return !MainLayerAvailable() && MainScreenRequested() && loading && loading->ContentCount() == 0;
    };
    for (int i = 0; i < limit && !over(); ++i) engine::Engine::Get().Step(1.f / 60);
}

// Drops the frame numbers, for tests that compare only the texts and their order.
std::vector<std::string> StartupRun::Infos() const {
    std::vector<std::string> out;
    for (const auto& info : infos_) out.push_back(info.value);
    return out;
}

std::vector<float> StartupRun::Progress() const {
    std::vector<float> out;
    for (const auto& p : progress_) out.push_back(p.value);
    return out;
}

}  // namespace startuptest
