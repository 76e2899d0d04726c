// The player's side of a level's download, in the real game over the built content and a real local server
// serving the build's content-server tree: a failed download used to leave the player on the main screen with
// nothing said. Now the waiting overlay shows the progress and a Cancel, and a failure says why with Retry,
// Back and the last level whose content is here.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "app/start_scene.h"
#include "config/config_manager.h"
#include "content/asset_bundle_manager.h"
#include "data/db.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"
#include "engine/platform/http/http.h"
#include "engine/platform/paths.h"
#include "engine/task/main_thread.h"
#include "engine/ui/button.h"
#include "events/event_subscriber.h"
#include "gameplay/game.h"
#include "gameplay/game_manager.h"
#include "gameplay/gameplay_events.h"
#include "gameplay/level_download.h"
#include "layers/layer_controller.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "screens/main_layer.h"
#include "services/ad_test_provider.h"
#include "startup/application_initializer.h"
#include "startup/application_loader.h"
#include "support/built_game_fixture.h"
#include "support/http_server.h"
#include "widgets/how_to_play_layer.h"
#include "widgets/wait_loading.h"

namespace {

using App::GamePlay::GameManager;
using App::UI::LayerTag;
using App::UI::WaitLoading;
using Tolmar::Layer::LayerManager;

// Starts the real game against a local server with level 4 as the player's next. A test puts a
// fault on that level's bundles or leaves them alone, taps Play and steps frames until the screen
// shows what it waits for. `announced_` collects the id from each LevelLoadedEvent, so it tells
// which levels started and in what order, and stays empty when none did.
class LevelDownloadTest : public test::BuiltGameTest {
protected:
    void SetUp() override {
        BuiltGameTest::SetUp();
        engine::Node* scene = app::InstantiateStartScene(*app::LoadStartScene());
        // A fixed seed keeps the game's random choices the same from run to run.
        scene->GetComponentInChildren<App::Loading::ApplicationInitializer>()->SetRandomSeed(3);
        Tolmar::ABM::AssetBundleManager::Instance()->SetupRemote(server_.BaseUrl());
        subscriber_.Subscribe(Tolmar::EventCenter::EventHandler<App::GamePlay::LevelLoadedEvent>(
            [this](App::GamePlay::LevelLoadedEvent& e) { announced_.push_back(e.Game()->LevelID()); }));
        ASSERT_TRUE(StepUntil([] { return Main() != nullptr; }, 600));
        App::UI::HowToPlayLayer::MarkShown();
        App::Data::DB::User().SetLevel(4);  // levels 1-3 are packaged; 4 is the first from the server
    }
    void TearDown() override {
        // The handler writes to `announced_` through `this`, so it is detached before the base
        // class takes the game down.
        subscriber_.Dispose();
        BuiltGameTest::TearDown();
    }

    static App::UI::MainLayer* Main() {
        auto* controller = LayerManager::Instance()->GetLayerController(LayerTag::Main);
        // Null both before the layer has a controller and while its content is something other
        // than the main screen, so SetUp can poll this from the first frame.
        return controller ? dynamic_cast<App::UI::MainLayer*>(controller->CurrentContent()) : nullptr;
    }
    // Frames until `done`, at most `limit`. Where frames do not wait for the network (as a player's do not), a
    // pause between them lets the transfer move on; the real-time bound only keeps a broken run from hanging.
    static bool StepUntil(const std::function<bool()>& done, int limit = 3000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // `done` is asked before each step, so a condition that already holds costs no frame.
        for (int i = 0; i < limit && !done() && std::chrono::steady_clock::now() < deadline; ++i) {
            Step();
            if (!engine::MainThread::WaitsForBackgroundWork())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so a condition that came true in the very last step still counts.
        return done();
    }
    // Presses a button through the input system at its position on screen instead of calling its
    // handler. The press and the release are fed a frame apart, so the game sees them as two
    // events. The ASSERT macros return from the function they stand in, so this has to stay void.
    static void Tap(const engine::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->GetNode()->ActiveInHierarchy()) << button->GetNode()->Name() << " is not on screen";
        const engine::Vector2 at = button->GetNode()->GetTransform()->Position().xy();
        engine::input::Input::FeedPointerDown(0, at);
        Step();
        engine::input::Input::FeedPointerUp(0, at);
        Step(2);
    }
    static bool ShowsFailure() { return WaitLoading::Instance() && WaitLoading::Instance()->ShowsFailure(); }
    // The overlay object survives Hide, so a non-null instance does not mean that it is visible.
    static bool OverlayUp() {
        return WaitLoading::Instance() && WaitLoading::Instance()->GetNode()->ActiveInHierarchy();
    }

    // The server paths of a level's two bundles: its own and its scene's.
    std::vector<std::string> PathsOfLevel4() const {
        auto* bundles = Tolmar::ABM::AssetBundleManager::Instance();
        std::vector<std::string> paths;
        for (const char* name : {"levels/level004", "levels/scenes/kitchen"}) {
            // GetRemotePath includes the server's address; cutting off the base URL's length
            // leaves the path by which the server's faults and request counts are looked up.
            paths.push_back(
                bundles->GetRemotePath(bundles->BundleInfoDict().at(name)).substr(server_.BaseUrl().size()));
        }
        return paths;
    }
    // The fault goes on both bundles, so the level cannot complete whichever of them is fetched
    // first.
    void FailLevel4(test::HttpFault fault) {
        for (const std::string& path : PathsOfLevel4()) server_.SetFault(path, fault);
    }
    void HealLevel4() {
        for (const std::string& path : PathsOfLevel4()) server_.ClearFault(path);
    }
    void TapPlay() { Tap(Main()->StartLevelButton()); }

    // As a member it exists before SetUp asks for its address and outlives TearDown, so the game
    // never runs without its server.
    test::HttpServer server_{engine::platform::Paths::ExecutableFolder() / ".." / "content-server"};
    Tolmar::EventCenter::EventSubscriber subscriber_;
    std::vector<int32_t> announced_;
};

enum class Answer { Retry, Back, PlayOlder };

// Runs the same failed download once for each answer, with a freshly started game every time.
class FailedDownloadTest : public LevelDownloadTest, public testing::WithParamInterface<Answer> {};

TEST_P(FailedDownloadTest, SaysWhyAndDoesWhatThePlayerChooses) {
    // 503 is the HTTP status for an unavailable service: the server answers, but without the
    // bundle.
    FailLevel4({.status = 503});
    TapPlay();
    ASSERT_TRUE(StepUntil(ShowsFailure)) << "the failure is said on screen";
    WaitLoading* overlay = WaitLoading::Instance();
    EXPECT_EQ(overlay->FailureText()->GetText(),
              "The level could not be downloaded. Check your internet connection and try again.");
    EXPECT_TRUE(overlay->GetNode()->FindChild("Dim")->ActiveInHierarchy()) << "the screen behind stays dimmed";
    EXPECT_FALSE(overlay->GetNode()->FindChild("Spinner")->ActiveInHierarchy());
    EXPECT_TRUE(overlay->RetryButton()->GetNode()->ActiveInHierarchy());
    EXPECT_TRUE(overlay->BackButton()->GetNode()->ActiveInHierarchy());
    ASSERT_TRUE(overlay->PlayOlderButton()->GetNode()->ActiveInHierarchy()) << "a packaged level is offered";
    // This is the text kept by the game manager, which names the level and the cause, unlike the
    // plain message on the overlay.
    EXPECT_EQ(
        GameManager::Instance()->LastLoadError(),
        "Level 4 could not be loaded: its download failed: the content server could not be reached or refused it");

    // The server recovers before the player answers. Retry can then succeed, and when level 4 does
    // not start after Back or the older level, that is due to the choice and not to the fault.
    HealLevel4();
    switch (GetParam()) {
        case Answer::Retry:
            Tap(overlay->RetryButton());
            ASSERT_TRUE(StepUntil([&] { return !announced_.empty(); }));
            EXPECT_EQ(announced_, std::vector<int32_t>{4});
            break;
        case Answer::Back:
            Tap(overlay->BackButton());
            // Some frames pass so that a level started by mistake has a chance to show before the
            // checks.
            Step(10);
            EXPECT_EQ(GameManager::Instance()->Game(), nullptr);
            EXPECT_TRUE(LayerManager::Instance()->IsLayerVisible(LayerTag::Main));
            EXPECT_TRUE(announced_.empty());
            break;
        case Answer::PlayOlder:
            Tap(overlay->PlayOlderButton());
            ASSERT_TRUE(StepUntil([&] { return !announced_.empty(); }));
            // Levels 1 to 3 are packaged, so 3 is the nearest one below the wanted 4 that can be
            // played without the server.
            EXPECT_EQ(announced_, std::vector<int32_t>{3});
            EXPECT_EQ(App::Data::DB::User().Level(), 4) << "the saved level stays";
            break;
    }
    // Whatever the answer was, the overlay must be gone at the end.
    EXPECT_FALSE(OverlayUp());
}

INSTANTIATE_TEST_SUITE_P(Answers, FailedDownloadTest, testing::Values(Answer::Retry, Answer::Back, Answer::PlayOlder),
                         [](const testing::TestParamInfo<Answer>& info) {
                             // Puts the answer's name at the end of each test's name, where there
                             // would otherwise be an index. GoogleTest requires these names to be
                             // unique and free of blanks; the default branch covers PlayOlder and
                             // gives the lambda a return on every path.
                             switch (info.param) {
                                 case Answer::Retry:
                                     return std::string("Retry");
                                 case Answer::Back:
                                     return std::string("Back");
                                 default:
                                     return std::string("PlayOlder");
                             }
                         });

// The back key (Escape on a desktop) answers the failure as Back does, and cancels a download in progress.
TEST_F(LevelDownloadTest, TheBackKeyGoesBackFromTheFailureAndCancelsADownload) {
    // Each half of the key press gets its own frame, and the release leaves the key up so that the
    // second use below is a new press.
    auto back = [] {
        engine::input::Input::FeedKey(engine::input::KeyCode::Escape, true);
        Step();
        engine::input::Input::FeedKey(engine::input::KeyCode::Escape, false);
        Step();
    };
    FailLevel4({.status = 503});
    TapPlay();
    ASSERT_TRUE(StepUntil(ShowsFailure));
    back();
    // Closing needs no network, so 60 frames are enough; the missing game shows that no level was
    // started either.
    ASSERT_TRUE(StepUntil([] { return !OverlayUp() && !GameManager::Instance()->Game(); }, 60))
        << "the back key left the failure up";
    EXPECT_TRUE(LayerManager::Instance()->IsLayerVisible(LayerTag::Main));

    // The second half needs a download that is still running when the key is pressed, so frames
    // stop waiting for the transfer and the same paths now deliver small pieces instead of an
    // error.
    engine::MainThread::SetWaitForBackgroundWork(false);
    FailLevel4({.trickleBytes = 4'000, .trickleInterval = 0.05});
    TapPlay();
    // OnBack cancels only while the Cancel button is active, so a key pressed before it appears
    // would do nothing.
    ASSERT_TRUE(StepUntil(
        [] { return OverlayUp() && WaitLoading::Instance()->CancelButton()->GetNode()->ActiveInHierarchy(); }));
    back();
    ASSERT_TRUE(StepUntil([] { return !OverlayUp() && !GameManager::Instance()->Game(); }, 60))
        << "the back key did not cancel the download";
    // The list is never cleared in between, so this covers the failed attempt and the cancelled
    // one together.
    EXPECT_TRUE(announced_.empty());
}

TEST_F(LevelDownloadTest, ASlowDownloadShowsItsProgressAndCanBeCancelled) {
    // Frames run without waiting for the network here, as a player's do.
    engine::MainThread::SetWaitForBackgroundWork(false);
    FailLevel4({.trickleBytes = 4'000, .trickleInterval = 0.05});
    uint64_t total = 0;
    // Summed before Play is tapped, while every bundle that the download will fetch still counts
    // as missing.
    for (const auto& info : App::GamePlay::LevelDownload::MissingBundles(4)) total += info.Size;
    // The expected text relies on the received part still being below 1 MB: with a total of 2.0
    // MB, "12 KB of 2.0 MB" matches, while "1.0 MB of 2.0 MB" would not. The slow transfer makes
    // sure that an early report is seen.
    const std::string ofTotal = "KB of " + WaitLoading::FormatBytes(total);
    TapPlay();
    ASSERT_TRUE(StepUntil([&] {
        auto* overlay = WaitLoading::Instance();
        // The label must be visible as well as hold the right text, because hiding it does not
        // empty it.
        return overlay && overlay->ProgressText()->GetNode()->ActiveInHierarchy() &&
               overlay->ProgressText()->GetText().find(ofTotal) != std::string::npos;
    })) << (WaitLoading::Instance() ? WaitLoading::Instance()->ProgressText()->GetText() : "no overlay")
        << " for " << ofTotal;
    Tap(WaitLoading::Instance()->CancelButton());
    ASSERT_TRUE(StepUntil([] { return !OverlayUp() && !GameManager::Instance()->Game(); }));
    EXPECT_TRUE(LayerManager::Instance()->IsLayerVisible(LayerTag::Main));
    EXPECT_TRUE(announced_.empty());
    EXPECT_EQ(engine::platform::Http::ActiveCount(), 0u) << "the transfer stopped with the cancel";
}

}  // namespace

namespace {

// Follows level 5 from its early download to its start. No fault is set, so the bundles arrive at
// the server's normal speed, and the number of requests for level 5's own bundle shows whether it
// was fetched again.
TEST_F(LevelDownloadTest, TheNextLevelIsDownloadedWhileALevelIsPlayed) {
    auto* bundles = Tolmar::ABM::AssetBundleManager::Instance();
    const auto& level5 = bundles->BundleInfoDict().at("levels/level005");
    const std::string path5 = bundles->GetRemotePath(level5).substr(server_.BaseUrl().size());
    TapPlay();
    ASSERT_TRUE(StepUntil([&] { return !announced_.empty(); }));
    // Nobody asked for level 5 yet: it comes in the background while level 4 is played.
    ASSERT_TRUE(StepUntil([&] { return std::filesystem::exists(bundles->GetUpdatedPath(level5)); }, 600));
    // One request is the baseline; the check at the end compares with it after the level has
    // started.
    EXPECT_EQ(server_.RequestCount(path5), 1);

    GameManager::Instance()->NextLevel();
    // Level 4 is already in the list, so the wait is for a second entry and not just for a list
    // that is not empty.
    ASSERT_TRUE(StepUntil([&] { return announced_.size() == 2; }));
    EXPECT_EQ(announced_.back(), 5);
    // With the bundle already stored, the player must not be left looking at the waiting overlay
    // once level 5 has started.
    EXPECT_FALSE(OverlayUp());
    EXPECT_EQ(server_.RequestCount(path5), 1) << "the level starts from what came early";
}

}  // namespace
