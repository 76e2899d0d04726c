// The ad manager over the adapter and the desktop test ads: rewards only for ads watched to the end,
// interstitial follow-ups that run exactly once, and the paths without fill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ad_test_support.h"
#include "engine/core/node.h"

namespace services_test {
namespace {

using App::SDK::TestAdFill;
using App::SDK::TestAdProvider;

TEST_F(AdTest, RewardedAdWatchedToTheEndRewardsThenCloses) {
    StartAds();
    WaitForFill();
    ASSERT_TRUE(ads.IsRewardedAdReady());
    std::vector<std::string> calls;
    // The close callback is the first of the two arguments although the reward runs first. Both
    // write to one list, so the test checks their order as well as their number.
    ASSERT_TRUE(ads.ShowRewardedAd(
        "StageClearReward", [&] { calls.push_back("closed"); }, [&] { calls.push_back("rewarded"); }));
    EXPECT_TRUE(Overlay().Showing());
    EXPECT_FALSE(ads.IsRewardedAdReady());  // the shown ad is spent

    // This stops five frames short of the countdown, at the 60 frames a second that Frames
    // assumes. WatchToEnd then steps just until the overlay says it was watched.
    Step(Frames(TestAdProvider::RewardedSeconds) - 5);
    EXPECT_TRUE(calls.empty()) << "rewarded before the countdown ended";
    WatchToEnd();
    EXPECT_EQ(calls, std::vector<std::string>{"rewarded"});
    Overlay().OnClickClose();
    EXPECT_EQ(calls, (std::vector<std::string>{"rewarded", "closed"}));
    EXPECT_FALSE(Overlay().Showing());
    EXPECT_TRUE(log.Contains("[IronSource]: Show Rewarded Ad Placement:StageClearReward, True, True"));

    // The next ad is requested when the shown one is spent.
    WaitForFill();
    EXPECT_TRUE(ads.IsRewardedAdReady());
}

TEST_F(AdTest, RewardedAdClosedEarlyGrantsNothing) {
    StartAds();
    WaitForFill();
    int closed = 0, rewarded = 0;
    ASSERT_TRUE(ads.ShowRewardedAd(
        "UseHelp", [&] { ++closed; }, [&] { ++rewarded; }));
    // By the rate in Frames this is one second of watching.
    Step(60);
    Overlay().OnClickClose();
    // Stepping past a full countdown after the close shows that a closed ad does not go on
    // counting and grant its reward late.
    Step(Frames(TestAdProvider::RewardedSeconds) + 10);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewarded, 0);
}

// WaitForFill is left out on purpose: with it the adapter would be initialised and the ad could be
// shown.
TEST_F(AdTest, RewardedAdBeforeInitialisationIsRefusedWithoutALoad) {
    StartAds();  // initialisation completes a few frames later
    bool called = false;
    EXPECT_FALSE(ads.ShowRewardedAd(
        "UseHelp", [&] { called = true; }, [&] { called = true; }));
    EXPECT_TRUE(log.Contains(App::Ad::AdManager::NoAdTip));
    EXPECT_TRUE(log.Contains("[IronSource]: Show Rewarded Ad Placement:UseHelp, False, False"));
    // One more frame would catch a callback that was put off instead of dropped.
    Step();
    EXPECT_FALSE(called);
    // This asks the provider directly, because the fixture's Overlay() throws when there is none.
    EXPECT_EQ(provider->Overlay(), nullptr);
}

TEST_F(AdTest, InterstitialWithoutFillRunsTheFollowUpAtOnce) {
    StartAds();
    int finished = 0;
    // No frame is stepped before the check, so the follow-up must run inside the call. Whatever
    // waits on it goes on even when there is no ad.
    ads.ShowInterstitialAd("GameFailRetry", [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    ads.ShowInterstitialAd("PauseReturn", nullptr);  // nothing to call, nothing fails
}

TEST_F(AdTest, InterstitialFollowUpRunsWhenItCloses) {
    StartAds();
    WaitForFill();
    int finished = 0;
    ads.ShowInterstitialAd("GameFailRetry", [&] { ++finished; });
    EXPECT_EQ(finished, 0);
    ASSERT_TRUE(Overlay().Showing());
    // Two frames past the countdown the ad could be closed, yet the follow-up must still wait for
    // the click.
    Step(Frames(TestAdProvider::InterstitialSeconds) + 2);
    EXPECT_EQ(finished, 0) << "an interstitial waits for its close button";
    Overlay().OnClickClose();
    EXPECT_EQ(finished, 1);
    // A second click on the closed overlay must not run the follow-up again.
    Overlay().OnClickClose();
    EXPECT_EQ(finished, 1);
}

TEST_F(AdTest, InterstitialThatFailsToShowFinishesExactlyOnce) {
    StartAds();
    WaitForFill();
    // A rewarded ad on screen makes the interstitial's show fail.
    ASSERT_TRUE(ads.ShowRewardedAd("UseHelp", nullptr, nullptr));
    int finished = 0;
    ads.ShowInterstitialAd("GameFailRetry", [&] { ++finished; });
    // The failure is reported within the call. Closing the rewarded ad and stepping 30 frames
    // afterwards must not bring a second run.
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(log.Contains("[IronSource]: Interstitial Ad Show Failed"));
    Overlay().OnClickClose();
    Step(30);
    EXPECT_EQ(finished, 1);
}

TEST_F(AdTest, BannerShowsOnlyOnceInitialised) {
    StartAds();
    ads.ShowBanner();  // before initialisation: ignored for good
    WaitForFill();
    EXPECT_TRUE(provider->BannerLoaded());
    // The overlay may not have been made yet. The null test has to come first, since Overlay()
    // would throw.
    EXPECT_TRUE(provider->Overlay() == nullptr || !Overlay().BannerVisible());
    ads.ShowBanner();
    EXPECT_TRUE(Overlay().BannerVisible());
    ads.HideBanner();
    EXPECT_FALSE(Overlay().BannerVisible());
}

TEST_F(AdTest, FailingFillRefusesRewardedAdsAndAsksAgain) {
    // Set before StartAds, so that the first loads already fail. DefaultSettings asks for "ok", so
    // the override has to win over the settings resource.
    TestAdProvider::SetFillOverride(TestAdFill::Fail);
    StartAds();
    Step(Frames(TestAdProvider::FailLoadSeconds) * 3);
    EXPECT_FALSE(ads.IsRewardedAdReady());
    bool called = false;
    EXPECT_FALSE(ads.ShowRewardedAd(
        "GameFailPlayOn", [&] { called = true; }, [&] { called = true; }));
    int finished = 0;
    ads.ShowInterstitialAd("GameFailRetry", [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(log.Contains("[IronSource]: Interstitial Ad Load Failed"));
    // The callbacks of a refused rewarded ad must not arrive on a later frame either.
    Step(10);
    EXPECT_FALSE(called);
}

TEST_F(AdTest, SlowFillIsReadyOnlyAfterItsLoadTime) {
    TestAdProvider::SetFillOverride(TestAdFill::Slow);
    StartAds();
    // Half a load time is too early. The next step brings the total to one and a half load times,
    // and the spare half covers the initialisation before the load.
    Step(Frames(TestAdProvider::SlowLoadSeconds) / 2);
    EXPECT_FALSE(ads.IsRewardedAdReady());
    Step(Frames(TestAdProvider::SlowLoadSeconds));
    EXPECT_TRUE(ads.IsRewardedAdReady());
}

TEST_F(AdTest, SettingsResourceChoosesTheFill) {
    // SetUp has cleared the override, so the "testAdFill" value in this JSON decides.
    StartAds(R"({"enableInitialization": true, "androidAppKey": "k", "testAdFill": "fail"})");
    EXPECT_EQ(provider->Fill(), TestAdFill::Fail);
    Step(Frames(TestAdProvider::FailLoadSeconds) * 2);
    EXPECT_FALSE(ads.IsRewardedAdReady());
}

TEST_F(AdTest, WithoutSettingsTheGameRunsWithoutAds) {
    // An empty string makes StartAds write no settings file at all, unlike the empty-key case,
    // where the file exists and enables initialisation.
    StartAds("");
    Step(30);
    EXPECT_FALSE(adapter->Initialized());
    EXPECT_FALSE(ads.ShowRewardedAd("UseHelp", nullptr, nullptr));
}

TEST_F(AdTest, EmptyAppKeyIsAWarningAndNoInitialisation) {
    StartAds(R"({"enableInitialization": true, "androidAppKey": ""})");
    Step(30);
    EXPECT_FALSE(adapter->Initialized());
    EXPECT_TRUE(log.Contains("IronSourceInitializer Cannot init without AppKey"));
    // The "-i" ending is the mark that initialisation leaves on the plug-in version, as in
    // "8.1.0-i".
    EXPECT_EQ(provider->PluginVersion().find("-i"), std::string::npos);
}

TEST_F(AdTest, InitialisationMarksThePluginAndMakesTheMonitor) {
    StartAds();
    EXPECT_TRUE(provider->ManualRewarded());
    // The mark is already there before a frame is stepped, while Initialized() is checked after
    // the wait.
    EXPECT_EQ(provider->PluginVersion(), "8.1.0-i");
    WaitForFill();
    EXPECT_TRUE(adapter->Initialized());
    EXPECT_TRUE(log.Contains("[IronSource]: SDK Initialized"));
    ASSERT_NE(App::SDK::IronSourceAdapter::Monitor(), nullptr);
    EXPECT_EQ(App::SDK::IronSourceAdapter::Monitor()->GetNode()->Name(), "IronSourceMonitor");
    EXPECT_TRUE(App::SDK::IronSourceAdapter::Monitor()->GetNode()->SurviveSceneChange());
}

TEST_F(AdTest, ThePausedAppHoldsTheCountdown) {
    StartAds();
    WaitForFill();
    bool rewarded = false;
    ASSERT_TRUE(ads.ShowRewardedAd("UseHelp", nullptr, [&] { rewarded = true; }));
    engine::Engine::Get().SetApplicationPause(true);
    // These frames would outlast the countdown if it ran during the pause. The check after them
    // does not end the test on failure, so the pause is still lifted from the shared engine.
    Step(Frames(TestAdProvider::RewardedSeconds) + 10);
    EXPECT_FALSE(rewarded);
    engine::Engine::Get().SetApplicationPause(false);
    WatchToEnd();
    EXPECT_TRUE(rewarded);
}

}  // namespace
}  // namespace services_test
