// The start-up steps one advance at a time: their values, loading texts and timings, and the preload list.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "content/asset_bundle_manager.h"
#include "engine/platform/paths.h"
#include "engine/platform/temp_folder.h"
#include "events/event_center.h"
#include "layers/layer_controller.h"
#include "layers/layer_manager.h"
#include "loading/loading_events.h"
#include "startup/application_loader.h"

namespace {

using App::Loading::ApplicationLoader;
using App::Loading::LoadStepWatch;
using Tolmar::EventCenter::EventHandler;

// One report of the step watch, with its arguments in the order they arrive; the tests here check
// name and ms.
struct Timing {
    std::string name;
    int64_t past;
    int64_t ms;
};

// Runs single steps against a clock the test moves by hand, collecting the timings they report and
// the loading texts they announce.
class ApplicationLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        // Other tests in the same process may have left this static flag true, which would make
        // InitSDKs end without a value.
        ApplicationLoader::SetSdkInitialized(false);
        subscriber_.Subscribe(EventHandler<App::Loading::LoadingInfoUpdated>(
            [this](App::Loading::LoadingInfoUpdated& e) { infos_.push_back(e.Info()); }));
    }

    // Builds a watch whose reports land in timings_ and whose clock reads now_, so time passes
    // only when a test assigns it. Both callbacks capture the fixture, so the watch must not
    // outlive the test.
    std::shared_ptr<LoadStepWatch> Watch() {
        return std::make_shared<LoadStepWatch>(
            [this](const std::string& name, int64_t past, int64_t ms) {
                timings_.push_back({name, past, ms});
            },
            [this] { return now_; });
    }

    // Advances until the routine ends: the values it yielded.
    static std::vector<float> Drain(engine::IRoutine<float>& routine) {
        // Holds only what is yielded from this call on: after one advance of InitSDKs by the test,
        // the result begins at 0.6, not 0.2.
        std::vector<float> values;
        while (routine.Advance()) values.push_back(routine.Current());
        return values;
    }

    int64_t now_ = 0;
    std::vector<Timing> timings_;
    std::vector<std::string> infos_;
    Tolmar::EventCenter::EventSubscriber subscriber_;
};

// The step opens its timing at the first advance, when the clock reads 0, and closes it when it
// ends, at 40, so one report of 40 ms is expected.
TEST_F(ApplicationLoaderTest, InitSDKsYieldsItsFourValuesAndIsTimedOnce) {
    auto watch = Watch();
    auto routine = ApplicationLoader::InitSDKs(watch);
    EXPECT_TRUE(timings_.empty()) << "nothing runs before the first advance";
    ASSERT_TRUE(routine.Advance());
    EXPECT_TRUE(ApplicationLoader::SdkInitialized());
    EXPECT_EQ(routine.Current(), 0.2f);
    // Moved between the first value and the rest, so the reported time has to span several
    // advances.
    now_ = 40;
    EXPECT_EQ(Drain(routine), (std::vector<float>{0.6f, 0.8f, 1.0f}));
    ASSERT_EQ(timings_.size(), 1u);
    EXPECT_EQ(timings_[0].name, "InitSDKs");
    EXPECT_EQ(timings_[0].ms, 40);
    EXPECT_TRUE(infos_.empty()) << "the first step sets no loading text";
}

// The flag is set before the routine is made, so the guard inside the step has to come before both
// its first value and its timing.
TEST_F(ApplicationLoaderTest, InitSDKsDoesNothingOnceTheSDKsAreUp) {
    ApplicationLoader::SetSdkInitialized(true);
    auto routine = ApplicationLoader::InitSDKs(Watch());
    EXPECT_FALSE(routine.Advance()) << "it ends at its first advance without a value";
    EXPECT_TRUE(timings_.empty()) << "and reports no timing";
}

// Disposing a suspended step must close its timing just as reaching the end does: opened at 0 and
// disposed at 25 gives 25 ms, although three values were never asked for.
TEST_F(ApplicationLoaderTest, AStepDisposedEarlyStillReportsItsTiming) {
    auto routine = ApplicationLoader::InitSDKs(Watch());
    ASSERT_TRUE(routine.Advance());
    now_ = 25;
    routine.Dispose();
    ASSERT_EQ(timings_.size(), 1u);
    EXPECT_EQ(timings_[0].name, "InitSDKs");
    EXPECT_EQ(timings_[0].ms, 25);
}

// A start-up step that yields a single 1.0. The name is used twice, as the expected timing name
// and as the suffix of the generated test, and info is the one loading text the step has to
// announce.
struct OneValueStep {
    const char* name;
    std::function<engine::Routine<float>(std::shared_ptr<LoadStepWatch>)> make;
    const char* info;
};

// GoogleTest finds this by argument-dependent lookup and prints the step's name in its output;
// without it the parameter would be shown as raw bytes.
void PrintTo(const OneValueStep& step, std::ostream* out) { *out << step.name; }

// Adds the parameter to the fixture above, so the clock, timings and texts are shared with the
// plain tests.
class OneValueStepTest : public ApplicationLoaderTest, public testing::WithParamInterface<OneValueStep> {};

// The step stays suspended at its value, so its timing is still missing after the first advance
// and appears only when the second one runs it to its end.
TEST_P(OneValueStepTest, SetsItsTextYieldsOneAndClosesOnTheNextAdvance) {
    const OneValueStep& step = GetParam();
    auto routine = step.make(Watch());
    ASSERT_TRUE(routine.Advance());
    EXPECT_EQ(routine.Current(), 1.0f);
    EXPECT_EQ(infos_, (std::vector<std::string>{step.info}));
    EXPECT_TRUE(timings_.empty()) << "the step is still open after its value";
    EXPECT_FALSE(routine.Advance());
    ASSERT_EQ(timings_.size(), 1u);
    EXPECT_EQ(timings_[0].name, step.name);
}

// The last argument names each test after its step. GoogleTest needs these names to be unique and
// made of letters, digits and underscores, which a new entry has to respect.
INSTANTIATE_TEST_SUITE_P(
    Steps, OneValueStepTest,
    testing::Values(OneValueStep{"InitDataCenter", &ApplicationLoader::InitDataCenter, "Initialize..."},
                    OneValueStep{"InitManagers", &ApplicationLoader::InitManagers, "Load resource..."},
                    OneValueStep{"PostProcessData", &ApplicationLoader::PostProcessData, "Completed..."}),
    [](const auto& info) { return std::string(info.param.name); });

// Layers 33, 35 and 38 get stack controllers, 42 and 45 default ones. The count of exactly five
// also shows that the loading layer is not made here.
TEST_F(ApplicationLoaderTest, InitLayersMakesTheFiveLayersWithTheirControllers) {
    ApplicationLoader::InitLayers();
    auto* layers = Tolmar::Layer::LayerManager::Instance();
    for (int32_t stack : {33, 35, 38}) {
        // The cast gives null both for a missing controller and for one of another kind, so a
        // single check covers the two.
        EXPECT_NE(dynamic_cast<Tolmar::Layer::StackLayerController*>(layers->GetLayerController(stack)), nullptr)
            << stack;
    }
    for (int32_t single : {42, 45}) {
        EXPECT_NE(dynamic_cast<Tolmar::Layer::DefaultLayerController*>(layers->GetLayerController(single)), nullptr)
            << single;
    }
    EXPECT_EQ(layers->ContentLayers().size(), 5u);
}

// A catalogue of the given bundle names, as the packaged one, in a packaged folder of its own.
class PreloadListTest : public testing::Test {
protected:
    // Writes the file first, then points the packaged folder at it, and initialises the manager
    // last, because Init reads the catalogue from that folder. The name "assetpack/vc" stands for
    // resources/assetpack/vc.bytes under it.
    void UseCatalogue(const std::vector<std::string>& names) {
        nlohmann::json bundles = nlohmann::json::array();
        for (const auto& name : names) {
            // The nested braces are pairs that start with a string, which nlohmann::json turns
            // into an object.
            bundles.push_back({{"Name", name},
                               {"MD5", "0123456789abcdef0123456789abcdef"},
                               {"Size", 1},
                               {"Dependency", nlohmann::json::array()},
                               {"Encrypted", false},
                               {"_type", 1}});
        }
        const auto file = folder_.Path() / "resources" / "assetpack" / "vc.bytes";
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the whole text is on
        // disk before Init opens it.
        std::ofstream(file) << nlohmann::json{
            {"VersionNum", 1},
            {"BundleRelativePath", "bundles"},
            {"Bundles", bundles}}.dump();
        engine::platform::Paths::SetPackagedFolder(folder_.Path());
        Tolmar::ABM::AssetBundleManager::Instance()->Init("assetpack/vc", "");
    }
    // The folder setting is static, so it must stop naming this test's folder before folder_ goes
    // away.
    void TearDown() override { engine::platform::Paths::SetPackagedFolder({}); }

    test::TempFolder folder_;
};

// The two shader bundles head the list whatever the catalogue says, and ui/tmp_shaders is not
// repeated for being in it. The match is a case-sensitive search anywhere in the name:
// levels/config_hints and configuration are taken, Config/upper and ui/main are not.
TEST_F(PreloadListTest, ShadersFirstThenEveryNameHoldingConfigInCatalogueOrder) {
    UseCatalogue({"ui/main", "config/tables", "levels/config_hints", "Config/upper", "ui/tmp_shaders", "config/consts",
                  "configuration"});
    EXPECT_EQ(ApplicationLoader::GetPreloadBundles(),
              (std::vector<std::string>{"res/shaders", "ui/tmp_shaders", "config/tables", "levels/config_hints",
                                        "config/consts", "configuration"}));
}

// ui/tmp_shaders is listed although this catalogue lacks it, so the shader names are not looked up
// there.
TEST_F(PreloadListTest, OnlyTheShadersWithoutConfigurationBundles) {
    UseCatalogue({"ui/main", "res/shaders"});
    EXPECT_EQ(ApplicationLoader::GetPreloadBundles(), (std::vector<std::string>{"res/shaders", "ui/tmp_shaders"}));
}

}  // namespace
