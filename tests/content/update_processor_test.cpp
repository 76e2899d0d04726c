// The content-update step of a loading run and its size texts.
#include <gtest/gtest.h>

#include "content/asset_bundle_update_processor.h"
#include "content/asset_bundle_utility.h"
#include "content_test_support.h"
#include "engine/platform/http/http.h"
#include "events/event_center.h"
#include "loading/loading_events.h"
#include "loading/loading_manager.h"

namespace {

using namespace contenttest;
using App::Loading::AssetBundleUpdateProcessor;
using App::Loading::LoadStepWatch;
using App::Loading::VersionServerConfig;
using engine::platform::Http;
using engine::platform::NetworkReachability;

TEST(Size2String, KilobytesWithUpToTwoDecimalsThenWholeMegabytes) {
    struct Case {
        uint32_t size;
        const char* text;
    };
    // The integer part disappears when it is zero, hence "KB" and ".5KB", and trailing zeros go
    // too. Kilobytes last up to and including 10485760 bytes (10 * 1024 * 1024); one byte more
    // switches to megabytes, which are cut and not rounded, so 4294967295 bytes, just under 4096
    // MB, give 4095MB.
    const Case cases[] = {
        {0, "KB"},
        {512, ".5KB"},
        {1024, "1KB"},
        {1536, "1.5KB"},
        {1030, "1.01KB"},  // 1.005859375
        {1280, "1.25KB"},
        {1153, "1.13KB"},        // 1.1259765625
        {5120005, "5000.01KB"},  // 5000.0048828125: seven significant digits first give 5000.005
        {10485760, "10240KB"},
        {10485761, "10MB"},
        {16252928, "15MB"},  // 15.5 MiB: whole megabytes above 10 MiB
        {4294967295u, "4095MB"},
    };
    for (const Case& c : cases) EXPECT_EQ(AssetBundleUpdateProcessor::Size2String(c.size), c.text) << c.size;
}

TEST(Size2String, LoadSizeInfoJoinsTheTwoSizes) {
    // 3145728 bytes are 3 MB but lie below the switch to megabytes, so they are shown as 3145728 /
    // 1024 = 3072KB.
    EXPECT_EQ(AssetBundleUpdateProcessor::GetLoadSizeInfo(1536, 3145728), "1.5KB/3072KB");
}

TEST(VersionServerConfig, UpdateServerRootIsRootPatchPlatformAndAppVersion) {
    VersionServerConfig::SetRoot("https://content.example/release");
    EXPECT_EQ(AssetBundleUpdateProcessor::GetUpdateServerRoot(),
              "https://content.example/release/patch/android/" + Tolmar::ABM::AppVersion() + "/");
    // The root is static state, so it is put back to empty for the next test.
    VersionServerConfig::SetRoot("");
}

// Advance runs the routine to its next yield and returns false once it has ended; Current is read
// after a successful Advance.
TEST(CheckUpdate, YieldsZeroThenOne) {
    auto routine = AssetBundleUpdateProcessor::CheckUpdate();
    ASSERT_TRUE(routine.Advance());
    EXPECT_EQ(routine.Current(), 0.f);
    ASSERT_TRUE(routine.Advance());
    EXPECT_EQ(routine.Current(), 1.f);
    EXPECT_FALSE(routine.Advance());
}

class LoadVersionInfoTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // Called for its effect; the returned manager is not needed here.
        Manager();
        VersionServerConfig::SetRoot(server_.Url("/release"));
        subscriber_.Subscribe(Tolmar::EventCenter::EventHandler<App::Loading::LoadingInfoUpdated>(
            [this](App::Loading::LoadingInfoUpdated& e) { infos_.push_back(e.Info()); }));
    }
    void TearDown() override {
        VersionServerConfig::SetRoot("");
        ContentTest::TearDown();
    }

    std::string VersionPath() const { return "/release/patch/android/" + Tolmar::ABM::AppVersion() + "/version.txt"; }

    // Advances the step once per frame, as the loading processor does, and keeps what it yields.
    std::vector<float> RunStep() {
        // An empty result means that the step ended at its first Advance, without yielding.
        auto routine = processor_.LoadVersionInfo(watch_);
        std::vector<float> values;
        // The limit stops a step that never ends from hanging the test. 2000 frames are about 33
        // seconds of frame time but can pass in under a second of real time.
        for (int frame = 0; frame < 2000; ++frame) {
            if (!routine.Advance()) return values;
            values.push_back(routine.Current());
            engine::Engine::Get().Step(1 / 60.f);
            // Frames here run far faster than real time, so each one gives the server and the
            // request a little real time to make progress.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ADD_FAILURE() << "the step did not end";
        return values;
    }

    // Whether a loading routine was queued: the loading manager runs it and reaches full progress.
    bool Queued() {
        // A few frames let the loading manager pick up and finish whatever was queued. Progress
        // short of 1 after that is taken to mean that nothing was.
        for (int i = 0; i < 5; ++i) engine::Engine::Get().Step(1 / 60.f);
        return App::Loading::LoadingManager::Instance()->Progress() == 1.f;
    }

    test::HttpServer server_;
    AssetBundleUpdateProcessor processor_;
    // Holds the name and the last number of each closed watch step; the middle number is dropped.
    // Declared before the watch whose callback fills it.
    std::vector<std::pair<std::string, int64_t>> steps_;
    LoadStepWatch watch_{[this](const std::string& name, int64_t, int64_t step) { steps_.emplace_back(name, step); }};
    Tolmar::EventCenter::EventSubscriber subscriber_;
    std::vector<std::string> infos_;
};

TEST_F(LoadVersionInfoTest, OfflineEndsAtTheFirstAdvance) {
    Http::SetInternetReachabilityOverride(NetworkReachability::NotReachable);
    // No value is yielded at all, yet the info text is sent and the watch step is closed, so both
    // happen on the offline path too.
    EXPECT_EQ(RunStep(), std::vector<float>{});
    EXPECT_EQ(infos_, std::vector<std::string>{"Check update..."});
    ASSERT_EQ(steps_.size(), 1u);
    EXPECT_EQ(steps_[0].first, "LoadVersionInfo");
    EXPECT_EQ(server_.TotalRequestCount(), 0);
}

TEST_F(LoadVersionInfoTest, NewerServerVersionQueuesTheUpdateRoutine) {
    // The blank and the line break around the number have to be tolerated. 2 is newer than the
    // installed version, 1.
    server_.SetRoute(VersionPath(), " 2\n");
    std::vector<float> values = RunStep();
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), 1.f);
    EXPECT_EQ(processor_.RemoteVersion(), 2);
    EXPECT_EQ(steps_.size(), 1u) << "the watch step closes at the end";
    EXPECT_TRUE(Queued());
}

struct NothingQueued {
    const char* name;
    // The path is passed in because it contains the app version, which the table of cases does not
    // know.
    std::function<void(test::HttpServer&, const std::string& path)> setup;
};

class NothingQueuedTest : public LoadVersionInfoTest, public testing::WithParamInterface<NothingQueued> {};

TEST_P(NothingQueuedTest, EndsNormallyWithoutQueuing) {
    GetParam().setup(server_, VersionPath());
    std::vector<float> values = RunStep();
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), 1.f);
    // Whatever the server does, the progress stays between 0 and 1 and, as checked above, ends at
    // exactly 1.
    for (float value : values) {
        EXPECT_GE(value, 0.f);
        EXPECT_LE(value, 1.f);
    }
    EXPECT_EQ(steps_.size(), 1u);
    // The step ends the same way with or without an update, so this is the check that tells the
    // two outcomes apart.
    EXPECT_FALSE(Queued());
    EXPECT_EQ(infos_, std::vector<std::string>{"Check update..."}) << "no error text";
}

// The failing case sends a newer number along with status 500, so the status has to be looked at
// before the body. "v2" must not be read as 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, NothingQueuedTest,
    testing::Values(
        NothingQueued{"SameVersion", [](test::HttpServer& s, const std::string& p) { s.SetRoute(p, "1"); }},
        NothingQueued{"OlderVersion", [](test::HttpServer& s, const std::string& p) { s.SetRoute(p, "0"); }},
        NothingQueued{"NotANumber", [](test::HttpServer& s, const std::string& p) { s.SetRoute(p, "v2"); }},
        NothingQueued{"Failing", [](test::HttpServer& s, const std::string& p) { s.SetRoute(p, "2", 500); }},
        NothingQueued{"Missing", [](test::HttpServer&, const std::string&) {}},
        // Silent for longer than the step waits in frame time (360 frames): it gives up, the request runs out.
        NothingQueued{"TooSlow",
                      [](test::HttpServer& s, const std::string& p) {
                          // The late answer would be a newer version, so the delay is what keeps
                          // the update from being queued.
                          s.SetRoute(p, "2");
                          s.SetFault(p, {.delayBeforeHeaders = 30});
                      }}),
    [](const testing::TestParamInfo<NothingQueued>& info) { return std::string(info.param.name); });

}  // namespace
