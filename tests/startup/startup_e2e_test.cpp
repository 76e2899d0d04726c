// The real start-up, headless, from the start scene through the bundles the content target builds, to the
// main screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "content/asset_bundle_manager.h"
#include "data/db.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/platform/culture.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/screen_sleep.h"
#include "engine/platform/temp_folder.h"
#include "engine/ui/text.h"
#include "layers/layer_controller.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "screens/title_bar_layer.h"
#include "startup/application_initializer.h"
#include "startup/application_loader.h"
#include "startup/loading_layer.h"
#include "startup/udid.h"
#include "startup_run.h"
#include "tools/pack/content_fixture.h"

namespace {

using namespace startuptest;
using App::Loading::ApplicationLoader;
using App::UI::LayerTag;
using Tolmar::ABM::AssetBundleManager;
using Tolmar::Layer::DefaultLayerController;
using Tolmar::Layer::LayerManager;
using Tolmar::Layer::StackLayerController;
namespace fs = std::filesystem;

// The overall progress as the processor computes it: (step + value) / 6 in single precision.
float Overall(int step, float value) { return (1.0f / 6) * (value + static_cast<float>(step)); }

// Every value the six steps announce, in order. The configuration load may finish within its first frame
// (its files come from bundles the preload opened), so its pending value is optional.
const std::vector<float> kAnnounced = {
    Overall(0, 0.2f), Overall(0, 0.6f), Overall(0, 0.8f), Overall(0, 1.0f),  // InitSDKs, then its end is 1/6
    Overall(1, 0.3f), Overall(1, 1.0f),                                      // preload pending, done
    Overall(2, 1.0f),                                                        // InitDataCenter
    Overall(3, 1.0f),                                                        // LoadConfig
    Overall(4, 1.0f),                                                        // InitManagers
    Overall(5, 1.0f),                                                        // PostProcessData
};
// (3 + 0.3) / 6, about 0.55, which differs from all the values in kAnnounced, so removing it
// cannot hide one of them.
const float kConfigPending = Overall(3, 0.3f);

// Removes the optional value wherever it occurs, so the same expected list serves whether or not
// the load needed more than one frame. The exact comparison of floats relies on Overall doing the
// same single-precision arithmetic, in the same order, as the code that announces the progress.
std::vector<float> WithoutConfigPending(std::vector<float> values) {
    std::erase(values, kConfigPending);
    return values;
}

// Adds nothing to StartupRun; it gives the tests over the unaltered content their own suite name.
class StartupEndToEndTest : public StartupRun {};

// Follows one complete run and checks what was announced, which steps were timed, and in which
// frames the texts, values and screen requests came.
TEST_F(StartupEndToEndTest, ReachesTheMainScreenWithTheTextsAndProgressOfTheSixSteps) {
    Begin();
    RunUntilMainScreen();
    // Stops here if the run ended early, since the checks below index into the recorded lists.
    ASSERT_TRUE(MainScreenRequested()) << "frames run: " << engine::Time::FrameCount();

    // Four texts for six steps, because InitSDKs and the preload announce none.
    EXPECT_EQ(Infos(),
              (std::vector<std::string>{"Initialize...", "Load config...", "Load resource...", "Completed..."}));
    // Compared as exact floats and in order, so a value that is repeated, missing or computed
    // differently fails the test.
    EXPECT_EQ(WithoutConfigPending(Progress()), kAnnounced);
    EXPECT_EQ(timedSteps_, (std::vector<std::string>{"InitSDKs", "LoadPreloadAssetBundles", "InitDataCenter",
                                                     "LoadConfig", "InitManagers", "PostProcessData"}));

    // The texts come with their steps: nothing before the third step, then one per step.
    ASSERT_EQ(infos_.size(), 4u);
    // The frame in which a value was first announced, or -1 if it was not. The comparison is
    // exact, so the values asked for must come from Overall or be exactly representable, like 1.0.
    auto frameOf = [&](float value) {
        auto it = std::find_if(progress_.begin(), progress_.end(), [&](const auto& p) { return p.value == value; });
        return it == progress_.end() ? int64_t{-1} : it->frame;
    };
    // The preload's last value, (1 + 1) / 6, must come in an earlier frame than the first text.
    EXPECT_GT(infos_[0].frame, frameOf(Overall(1, 1.0f)));
    // A one-value step sets its text and yields in the same advance, so the text and the value
    // share a frame.
    EXPECT_EQ(infos_[0].frame, frameOf(Overall(2, 1.0f)));
    EXPECT_EQ(infos_[3].frame, frameOf(1.0f));

    // The loading screen, then the main screen, asked for one frame after the progress reached 1.
    ASSERT_GE(requests_.size(), 2u) << "the main screen may ask for more screens of its own";
    EXPECT_EQ(requests_[0].path, "ui/loading/StartLoading");
    EXPECT_EQ(requests_[0].layer, LayerTag::Loading);
    EXPECT_EQ(requests_[1].path, "ui/main/MainLayer");
    EXPECT_EQ(requests_[1].layer, LayerTag::Main);
    // Tied to the last progress event, so a value announced after 1 would shift the expected frame
    // as well.
    EXPECT_EQ(requests_[1].frame, progress_.back().frame + 1);
    EXPECT_EQ(progress_.back().value, 1.0f);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(failures_.empty()) << failures_.front();
}

// Checks the state the run leaves behind, where the previous test checks its events: one content
// on the main layer, and the loading screen's component gone from its layer.
TEST_F(StartupEndToEndTest, LeavesTheMainScreenOnLayer33AndNothingOnTheLoadingLayer) {
    Begin();
    RunUntilMainScreen();
    LayerManager* layers = LayerManager::Instance();
    EXPECT_EQ(layers->GetLayerController(LayerTag::Loading)->ContentCount(), 0);
    ASSERT_TRUE(MainScreenRequested());
    ASSERT_TRUE(MainLayerAvailable());
    ASSERT_TRUE(MainScreenShown());

    auto* main = layers->GetLayerController(LayerTag::Main);
    // Exactly one, so a main screen that was opened twice would be caught.
    ASSERT_EQ(main->ContentCount(), 1);
    Tolmar::Layer::LayerContent* content = main->CurrentContent();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->GetNode()->Name(), "MainLayer");
    EXPECT_EQ(content->Type().name, "MainLayer");

    EXPECT_EQ(layers->GetLayer(LayerTag::Loading)->GetNode()->GetComponentInChildren<App::Loading::LoadingLayer>(true),
              nullptr)
        << "the loading screen is destroyed";
}

// The gold must reach the title bar through the saved data, so it is stored before the start-up
// begins and under the same account name; under another one the bar would not show it.
TEST_F(StartupEndToEndTest, TheTitleBarShowsTheSavedGold) {
    // The player's saved data, under the account the start-up uses: this device's identifier.
    App::Data::DB::Init(App::Loading::UDID::Value());
    App::Data::DB::Bag().ChangeItemCount(App::Data::BagItemType::Gold, 1250);
    Begin();
    RunUntilMainScreen();
    engine::Engine::Get().RunFrames(5);  // the title bar opens after the main screen
    App::UI::TitleBarLayer* bar = App::UI::TitleBarLayer::Instance();
    ASSERT_NE(bar, nullptr);
    // All labels of the bar are collected, so the test does not depend on which one holds the
    // gold, and a failure prints the whole list.
    std::vector<std::string> texts;
    for (auto* label : bar->GetNode()->GetComponentsInChildren<engine::ui::Text>(true))
        texts.push_back(label->GetText());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "1250"), texts.end()) << testing::PrintToString(texts);
}

// The level label of the main screen the start-up left on layer 33.
std::string MainLevelText() {
    // Takes the first text found under the main screen. With no content on the layer it returns a
    // readable marker, so the comparison fails with a message instead of following a null pointer.
    auto* main = LayerManager::Instance()->GetLayerController(LayerTag::Main)->CurrentContent();
    return main ? main->GetNode()->GetComponentInChildren<engine::ui::Text>(true)->GetText() : "(no main screen)";
}

// With no stored choice the language comes from the environment, and it has to apply to the main
// screen's label as well as to the loading texts announced before that screen exists.
TEST_F(StartupEndToEndTest, AFreshStartSpeaksTheSystemLanguage) {
    // These variables take precedence over LANG, so a value inherited from the machine would
    // override the one set below.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(name);
    setenv("LANG", "ja_JP.UTF-8", 1);
    Begin();
    RunUntilMainScreen();
    // The environment belongs to the whole process, so it is set back before the first assertion
    // that could leave the test early.
    setenv("LANG", "C.UTF-8", 1);
    ASSERT_TRUE(MainScreenShown());
    EXPECT_EQ(MainLevelText(), "レベル 1");
    EXPECT_EQ(Infos(), (std::vector<std::string>{"初期化中...", "設定を読み込み中...", "リソースを読み込み中...",
                                                 "読み込み完了..."}));
}

// Both sources are present and disagree, Japanese in the environment and French in the
// preferences, so the French label shows which one wins.
TEST_F(StartupEndToEndTest, TheStoredChoiceComesBeforeTheSystemLanguage) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(name);
    setenv("LANG", "ja_JP.UTF-8", 1);
    // Stored before Begin, so that the choice is already there when the start-up picks its
    // language.
    engine::platform::PreferenceStore::Default().SetString("LanguageIdentify", "French");
    Begin();
    RunUntilMainScreen();
    setenv("LANG", "C.UTF-8", 1);
    EXPECT_EQ(MainLevelText(), "Niveau 1");
}

// The loading layer comes on top of the five that InitLayers makes; it has a default controller,
// like the tip and guide layers.
TEST_F(StartupEndToEndTest, MakesTheSixLayersOfStartUpWithTheirControllers) {
    Begin();
    RunUntilMainScreen();
    struct Expected {
        int32_t layer;
        bool stack;
    };
    // The flag says which kind of controller is expected: stack controllers for main, dialog and
    // popup, default ones for the other three.
    for (Expected e :
         {Expected{LayerTag::Loading, false}, Expected{LayerTag::Main, true}, Expected{LayerTag::Dialog, true},
          Expected{LayerTag::Popup, true}, Expected{LayerTag::Tip, false}, Expected{LayerTag::Guide, false}}) {
        auto* controller = LayerManager::Instance()->GetLayerController(e.layer);
        ASSERT_NE(controller, nullptr) << "layer " << e.layer;
        if (e.stack) {
            EXPECT_NE(dynamic_cast<StackLayerController*>(controller), nullptr) << "layer " << e.layer;
        } else {
            EXPECT_NE(dynamic_cast<DefaultLayerController*>(controller), nullptr) << "layer " << e.layer;
        }
        // The order held by the controller has to equal the key it was looked up with.
        EXPECT_EQ(controller->LayerOrder(), e.layer);
    }
}

TEST_F(StartupEndToEndTest, SetsTheProcessWideSettingsBeforeTheFirstFrameEnds) {
    // This setting and the two after it are first given values other than the expected ones, so
    // the checks pass only if the start-up itself changes them.
    engine::Time::SetTargetFrameRate(30);
    engine::platform::ScreenSleep::SetTimeout(engine::platform::ScreenSleep::SystemSetting);
    engine::platform::Culture::SetDefaultThreadCurrentCulture(engine::platform::Culture::Invariant());
    Begin();
    // A single frame: the settings, the seed and the catalogue all have to be in place by its end.
    engine::Engine::Get().Step(1.f / 60);

    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    EXPECT_EQ(engine::platform::ScreenSleep::Timeout(), engine::platform::ScreenSleep::NeverSleep);
    EXPECT_EQ(engine::platform::Culture::DefaultThreadCurrentCulture().Name(), "en-US");
    EXPECT_FALSE(engine::Debug::Enabled());
    // Seeded with the number Begin hands to the initializer. The first draws of the two generators
    // are compared, so the match also requires that nothing drew a random number during the first
    // frame.
    std::mt19937_64 seeded(1234);
    EXPECT_EQ(engine::Random::Generator()(), seeded()) << "the given seed wins over the clock";
    EXPECT_EQ(AssetBundleManager::Instance()->VersionNumber(), 1);
    EXPECT_TRUE(AssetBundleManager::Instance()->AssetBundleExists("ui/loading"));
}

// The list itself is checked first, then the cached entries of four of its five bundles;
// config/json is in the list but not among the names checked one by one.
TEST_F(StartupEndToEndTest, PreloadsTheShaderAndConfigurationBundlesAsPersistent) {
    Begin();
    RunUntilMainScreen();
    auto* bundles = AssetBundleManager::Instance();
    EXPECT_EQ(
        ApplicationLoader::GetPreloadBundles(),
        (std::vector<std::string>{"res/shaders", "ui/tmp_shaders", "config/consts", "config/json", "config/tables"}));
    for (const char* name : {"res/shaders", "ui/tmp_shaders", "config/consts", "config/tables"}) {
        auto* entry = bundles->GetCachedAssetBundle(name);
        ASSERT_NE(entry, nullptr) << name;
        // The mark has to be on the cached entry, and the bundle has to be still open at the main
        // screen, long after the preload step ended.
        EXPECT_TRUE(entry->Persistent) << name;
        EXPECT_NE(entry->AssetBundle(), nullptr) << name << " is open";
    }
    EXPECT_EQ(bundles->GetCachedAssetBundle("levels/level004"), nullptr) << "the server-only level is not needed";
}

// ---- start-ups over altered copies of the built content ----

class AlteredContentTest : public StartupRun {
protected:
    // The base set-up comes first, then the whole pack is copied, so each test changes files of
    // its own and the built content stays intact for the others.
    void SetUp() override {
        StartupRun::SetUp();
        fs::copy(BuiltAssetpack(), copy_.Path() / "assetpack", fs::copy_options::recursive);
    }
    // The folder to hand to Begin in place of the built one.
    fs::path Packaged() const { return copy_.Path() / "assetpack"; }
    // The same place under the packaged folder from which the asset bundle manager reads its
    // catalogue.
    fs::path Catalogue() const { return Packaged() / "resources" / "assetpack" / "vc.bytes"; }

    // Invalid JSON throws here and fails the test, instead of giving an empty catalogue.
    nlohmann::json ReadCatalogue() const { return nlohmann::json::parse(std::ifstream(Catalogue())); }
    // Opening the stream empties the old file, and the temporary closes at the end of the
    // statement, so the new catalogue is complete before a start-up reads it.
    void WriteCatalogue(const nlohmann::json& catalogue) const { std::ofstream(Catalogue()) << catalogue.dump(); }

    test::TempFolder copy_;
};

// A packaged configuration bundle that cannot be read: without its tables no level could be played, so the
// start-up stops on the loading screen saying so, and reports the failure.
TEST_F(AlteredContentTest, AnUnreadableConfigurationBundleStopsTheStartUpOnTheLoadingScreen) {
    const fs::path tables = Packaged() / "bundles" / "config" / "tables.bytes";
    // Taken before the file is opened with trunc, which would make it 0. The replacement has the
    // same length, so the bundle is wrong in its content but not in its size.
    const auto size = fs::file_size(tables);
    std::ofstream(tables, std::ios::binary | std::ios::trunc) << std::string(size, 'x');

    Begin(Packaged());
    // The main screen does not come, so the loop uses up its whole limit; 400 frames of 1/60
    // second are under 7 seconds of game time.
    RunUntilMainScreen(400);
    EXPECT_FALSE(MainScreenRequested()) << "the start-up went on to the main screen";
    // Both failure routes of the fixture write to this list, so a single entry also means the
    // failure was not reported a second time as unobserved.
    ASSERT_EQ(failures_.size(), 1u);
    EXPECT_EQ(failures_[0], "the configuration cannot be read from config/tables");
    EXPECT_EQ(Infos().back(), "Damaged data. Please reinstall.");
    // InitManagers comes right after LoadConfig, so a missing timing for it shows that the
    // sequence stopped there.
    EXPECT_EQ(std::count(timedSteps_.begin(), timedSteps_.end(), "InitManagers"), 0);
    auto* loading = Tolmar::Layer::LayerManager::Instance()->GetLayerController(LayerTag::Loading);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->ContentCount(), 1) << "the loading screen stays with the message";
}

// Removes the bundles from the catalogue while their files stay in the copy, so it is the missing
// entries alone that make the configuration unreadable.
TEST_F(AlteredContentTest, ACatalogueWithoutConfigurationBundlesPreloadsOnlyTheShaders) {
    nlohmann::json catalogue = ReadCatalogue();
    nlohmann::json kept = nlohmann::json::array();
    for (const auto& entry : catalogue.at("Bundles")) {
        // The same substring rule that GetPreloadBundles applies, so none of the kept entries can
        // be picked for preloading as configuration.
        if (entry.at("Name").get<std::string>().find("config") == std::string::npos) kept.push_back(entry);
    }
    // Makes sure something was removed; otherwise the test would run over unaltered content.
    ASSERT_LT(kept.size(), catalogue.at("Bundles").size());
    catalogue["Bundles"] = kept;
    WriteCatalogue(catalogue);

    Begin(Packaged());
    RunUntilMainScreen();
    // What remains is the fixed shader pair, which still has to be loaded, as the cache checks
    // below confirm.
    EXPECT_EQ(ApplicationLoader::GetPreloadBundles(), (std::vector<std::string>{"res/shaders", "ui/tmp_shaders"}));
    auto* bundles = AssetBundleManager::Instance();
    EXPECT_NE(bundles->GetCachedAssetBundle("res/shaders"), nullptr);
    EXPECT_NE(bundles->GetCachedAssetBundle("ui/tmp_shaders"), nullptr);
    EXPECT_EQ(bundles->GetCachedAssetBundle("config/tables"), nullptr);
    EXPECT_EQ(bundles->GetCachedAssetBundle("config/consts"), nullptr);
    EXPECT_EQ(Infos().back(), "Damaged data. Please reinstall.")
        << "the start-up cannot go on without its configuration";
    ASSERT_FALSE(failures_.empty());
    // Both missing bundles are named in one message, where the damaged-file test names only
    // config/tables.
    EXPECT_EQ(failures_.back(), "the configuration cannot be read from config/consts, config/tables");
    EXPECT_FALSE(MainScreenRequested());
}

}  // namespace
