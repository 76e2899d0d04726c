// Analytics events through the bridge seam to the desktop plug-in's "analytics.jsonl".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/java_bridge.h"
#include "services/desktop_analytics_plugin.h"
#include "services/fb_in_app_constant.h"
#include "services/firebase_sdk.h"
#include "services/log_event.h"
#include "support/log_capture.h"

namespace {

using App::SDK::DesktopAnalyticsPlugin;
using App::SDK::FirebaseSDK;
using engine::platform::JavaValue;

// The default argument is evaluated on each call, so the path is the one in force at that moment.
// Every line is parsed as a JSON document of its own, and a missing file gives an empty list.
std::vector<JavaValue> Lines(const std::filesystem::path& path = DesktopAnalyticsPlugin::FilePath()) {
    std::vector<JavaValue> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(JavaValue::parse(line));
    return lines;
}

TEST(AnalyticsTest, AnInterstitialShownSendsItsPlacement) {
    LogEvent::LogAdInterstitialShown("PauseReturn");
    const auto lines = Lines();
    // The exact count relies on the log being empty when the test starts. ASSERT stops the test
    // here, so lines[0] is not read from an empty vector.
    ASSERT_EQ(lines.size(), 1u);
    // The whole line is compared, which fixes the order of its keys as well as their values.
    EXPECT_EQ(
        lines[0].dump(),
        R"({"class":"com.tolmar.firebase.FirebaseSDK","method":"logEvent","args":["Ad_Interstitial",{"Placement":"PauseReturn"}]})");
}

TEST(AnalyticsTest, TheFourAdEventsHaveTheirNamesAndParameters) {
    LogEvent::LogAdRewardedShowFailed("509 no fill");
    LogEvent::LogAdRewarded("StageClearReward");
    LogEvent::LogAdInterstitialShowFailed("520 no internet");
    LogEvent::LogAdInterstitialShown("GameFailRetry");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["args"].dump(), R"(["Ad_RewardedShowFailed",{"Error":"509 no fill"}])");
    EXPECT_EQ(lines[1]["args"].dump(), R"(["Ad_Rewarded",{"Placement":"StageClearReward"}])");
    EXPECT_EQ(lines[2]["args"].dump(), R"(["Ad_InterstitialShowFailed",{"Error":"520 no internet"}])");
    EXPECT_EQ(lines[3]["args"].dump(), R"(["Ad_Interstitial",{"Placement":"GameFailRetry"}])");
}

TEST(AnalyticsTest, ParametersKeepTheirOrderAndTypes) {
    LogEvent::Instance().AccountLoginResult("guest", true);
    // "a" is added first without a value and last as 7. It keeps its first place and takes the
    // last value, so the output starts with "a":7. The value of "b" is 2 to the power of 40,
    // 1099511627776, which would not fit in 32 bits.
    LogEvent::Instance()
        .Track("Typed")
        .Add("a", std::optional<double>())
        .Add("b", int64_t{1} << 40)
        .Add("c", 2.5f)
        .Add("a", 7)
        .Send();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["args"].dump(), R"(["Account_Login_Result",{"login_type":"guest","login_success":true}])");
    EXPECT_EQ(lines[1]["args"].dump(), R"(["Typed",{"a":7,"b":1099511627776,"c":2.5}])");
}

// A float parameter is written as the float's shortest form, not as the digits of its double widening.
TEST(AnalyticsTest, AFloatParameterIsWrittenInItsShortestForm) {
    // Widened to double, 0.1f would print as 0.10000000149011612 and 1.f / 3 as
    // 0.3333333432674408. The value of "big" is the largest finite float, and "whole" keeps its
    // ".0", so it still reads as a floating-point number.
    LogEvent::Instance()
        .Track("Floats")
        .Add("tenth", 0.1f)
        .Add("third", 1.f / 3)
        .Add("big", 3.4028235e38f)
        .Add("whole", 3.f)
        .Send();
    // The raw line is read instead of using Lines(), because parsing and dumping again could
    // change how the numbers are written.
    std::ifstream in(DesktopAnalyticsPlugin::FilePath());
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_NE(line.find(R"({"tenth":0.1,"third":0.33333334,"big":3.4028235e+38,"whole":3.0})"), std::string::npos)
        << line;
}

TEST(AnalyticsTest, TrackStartsWithoutTheLastEventsParameters) {
    // This event's parameters are added through the same shared instance, so Track must drop them
    // before "X" is sent. The nameless event adds no line, which leaves two.
    LogEvent::Instance().Guide_Start("intro");
    LogEvent::Instance().Track("X").Send();
    LogEvent::Instance().Track("").Add("k", "v").Send();  // no name: not sent
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["args"].dump(), R"(["X",{}])");
}

TEST(AnalyticsTest, SecretsAreNeverWritten) {
    // The key "Auth_Token" has capitals, so the filter must not depend on lower case. The "level"
    // parameter shows that the event was still written and that the other two texts are not
    // missing just because the file is empty.
    LogEvent::Instance().Track("Account").Add("password", "hunter2").Add("Auth_Token", "abc").Add("level", 3).Send();
    std::ifstream in(DesktopAnalyticsPlugin::FilePath());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    EXPECT_EQ(text.find("abc"), std::string::npos);
    EXPECT_NE(text.find(R"("level":3)"), std::string::npos);
}

TEST(AnalyticsTest, TheFileRotatesPastOneMebibyte) {
    const std::string padding(1000, 'x');
    int sent = 0;
    // Each line holds over 1000 bytes, so one mebibyte, 1048576 bytes, is passed within 1049
    // events. The limit of 2000 ends the loop if the file never rotates.
    while (!std::filesystem::exists(DesktopAnalyticsPlugin::FilePath().parent_path() /
                                    DesktopAnalyticsPlugin::RotatedFileName)) {
        // The event carries the count before the increment, so the last one sent has n equal to
        // sent - 1.
        LogEvent::Instance().Track("Padding").Add("n", sent++).Add("text", padding).Send();
        ASSERT_LT(sent, 2000);
    }
    // The rotated file stays within the limit because the file is changed before the event that
    // would exceed it is written.
    EXPECT_LE(std::filesystem::file_size(DesktopAnalyticsPlugin::FilePath().parent_path() /
                                         DesktopAnalyticsPlugin::RotatedFileName),
              DesktopAnalyticsPlugin::MaxFileBytes);
    const auto current = Lines();
    ASSERT_EQ(current.size(), 1u) << "the event that did not fit begins the new file";
    EXPECT_EQ(current[0]["args"][1]["n"], sent - 1);
    LogEvent::Instance().Track("After").Send();
    EXPECT_EQ(Lines().size(), 2u) << "appended to the new file";
}

TEST(AnalyticsTest, AFailingJsonObjectSendsTheEventWithoutParameters) {
    test::LogCapture log;
    JavaValue parameters = JavaValue::object();
    parameters["bad"] = std::string("\xff\xfe");  // not UTF-8: the JSON text cannot be made
    // The exception does not reach the caller: it is logged, and the event goes out with null in
    // place of its parameters.
    FirebaseSDK::LogEvent("Broken", &parameters);
    EXPECT_TRUE(log.Contains("ThinkingAnalytics: unexpected exception: "));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["args"].dump(), R"(["Broken",null])");
}

TEST(AnalyticsTest, InitializeCallsThePluginAndForwardsErrorsOnlyWhenAsked) {
    std::vector<std::string> methods;
    // The observer sees calls as they cross the bridge, so the test can check that nothing was
    // sent without reading the file. It refers to a local vector and is disconnected before the
    // test ends.
    engine::Connection observer = engine::platform::JavaBridge::Observers().Connect(
        [&](const engine::platform::JavaCall& call) { methods.push_back(call.method); });
    FirebaseSDK::Initialize(false);
    engine::Debug::LogError("not forwarded");
    // The frames give a forwarded error time to arrive; without them the check that none came
    // would prove little.
    engine::Engine::Get().RunFrames(2);
    EXPECT_EQ(methods, (std::vector<std::string>{"getInstance", "initialize"}));

    FirebaseSDK::Initialize(true);
    engine::Debug::LogWarning("a warning");
    engine::Debug::LogError("the error");
    engine::Engine::Get().RunFrames(2);
    observer.Disconnect();
    const auto lines = Lines();
    // The error must be the last of three lines, which leaves two for the two Initialize calls.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2]["method"], "logCrash");
    EXPECT_EQ(lines[2]["args"][0], "the error");
}

TEST(AnalyticsTest, ConstantsAreNamedByTheirValues) {
    // EXPECT_STREQ compares the characters; a plain comparison of C strings would compare their
    // addresses.
    EXPECT_STREQ(App::SDK::FBInAppConstant::Event::AD_IMPRESSION, "ad_impression");
    EXPECT_STREQ(App::SDK::FBInAppConstant::Event::VIEW_PROMOTION, "view_promotion");
    EXPECT_STREQ(App::SDK::FBInAppConstant::Param::ITEM_CATEGORY5, "item_category5");
    EXPECT_STREQ(App::SDK::FBInAppConstant::Param::SHIPPING_TIER, "shipping_tier");
}

}  // namespace
