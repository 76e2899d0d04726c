// The ad adapter's four analytics events, as the desktop analytics plug-in writes them.
#include <fstream>
#include <string>
#include <vector>

#include "ad_test_support.h"
#include "engine/platform/java_bridge.h"
#include "services/desktop_analytics_plugin.h"

namespace services_test {
namespace {

using App::SDK::TestAdProvider;

// The event name and parameters of every "logEvent" line so far.
std::vector<std::string> Events() {
    std::vector<std::string> events;
    std::ifstream in(App::SDK::DesktopAnalyticsPlugin::FilePath());
    for (std::string line; std::getline(in, line);) {
        auto call = engine::platform::JavaValue::parse(line);
        if (call["method"] == "logEvent") events.push_back(call["args"].dump());
    }
    return events;
}

TEST_F(AdTest, ARewardSendsItsPlacement) {
    StartAds();
    WaitForFill();
    ASSERT_TRUE(ads.ShowRewardedAd("StageClearReward", nullptr, nullptr));
    WatchToEnd();
    EXPECT_EQ(Events(), std::vector<std::string>{R"(["Ad_Rewarded",{"Placement":"StageClearReward"}])"});
}

TEST_F(AdTest, AShownInterstitialSendsItsPlacement) {
    StartAds();
    WaitForFill();
    ads.ShowInterstitialAd("PauseReturn", nullptr);
    ASSERT_TRUE(Overlay().Showing());
    EXPECT_EQ(Events(), std::vector<std::string>{R"(["Ad_Interstitial",{"Placement":"PauseReturn"}])"});
}

TEST_F(AdTest, FailedShowsSendTheErrorText) {
    StartAds();
    WaitForFill();
    ASSERT_TRUE(ads.ShowRewardedAd("UseHelp", nullptr, nullptr));
    ads.ShowInterstitialAd("GameFailRetry", nullptr);  // a rewarded ad on screen: the interstitial fails
    Overlay().OnClickClose();
    WaitForFill();
    ads.ShowInterstitialAd("PauseReturn", nullptr);
    ASSERT_TRUE(Overlay().Showing());
    ads.ShowRewardedAd("UseHelp", nullptr, nullptr);  // an interstitial on screen: the rewarded ad fails
    const auto events = Events();
    EXPECT_EQ(events, (std::vector<std::string>{
                          R"(["Ad_InterstitialShowFailed",{"Error":"520 No interstitial test ad to show"}])",
                          R"(["Ad_Interstitial",{"Placement":"PauseReturn"}])",
                          R"(["Ad_RewardedShowFailed",{"Error":"520 No rewarded test ad to show"}])"}));
}

}  // namespace
}  // namespace services_test
