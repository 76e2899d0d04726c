// The start-up's first step through the bridge seam: analytics start, then the consent question, at its first
// advance, and the step goes on without waiting for the answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/java_bridge.h"
#include "services/desktop_consent_plugin.h"
#include "startup/application_loader.h"

namespace {

using App::Loading::ApplicationLoader;
using App::Loading::LoadStepWatch;
using engine::platform::JavaBridge;
using engine::platform::JavaCall;

class StartupSdksTest : public testing::Test {
protected:
    void SetUp() override {
        // The flag is static and a finished run leaves it true; with it still set, InitSDKs would
        // end at its first advance and record no calls.
        ApplicationLoader::SetSdkInitialized(false);
        observer_ = JavaBridge::Observers().Connect(
            [this](const JavaCall& call) { calls.push_back(call.className + "." + call.method); });
    }
    void TearDown() override {
        observer_.Disconnect();
        // Static as well, so the first test's unanswered question does not carry over into the
        // next one.
        App::SDK::DesktopConsentPlugin::SetAskWithPopup(false);
    }

    std::vector<std::string> calls;
    // The report is dropped here, because these tests look at bridge calls and values, not at
    // timings.
    std::shared_ptr<LoadStepWatch> watch = std::make_shared<LoadStepWatch>([](const std::string&, int64_t, int64_t) {});

private:
    engine::Connection observer_;
};

TEST_F(StartupSdksTest, AnalyticsThenTheConsentQuestionAtTheFirstAdvance) {
    App::SDK::DesktopConsentPlugin::SetAskWithPopup(true);  // a player who never answers
    auto step = ApplicationLoader::InitSDKs(watch);
    ASSERT_TRUE(step.Advance());
    EXPECT_FLOAT_EQ(step.Current(), 0.2f);
    EXPECT_EQ(calls, (std::vector<std::string>{"com.tolmar.firebase.FirebaseSDK.getInstance",
                                               "com.tolmar.firebase.FirebaseSDK.initialize",
                                               "com.tolmar.ads.consent.GoogleMobileAdsConsentWrapper.gatherConsent"}));

    std::vector<float> values;
    // A frame runs after each value, so an answer would have had three chances to arrive before
    // the final check.
    while (step.Advance()) {
        values.push_back(step.Current());
        engine::Engine::Get().RunFrames(1);
    }
    EXPECT_EQ(values, (std::vector<float>{0.6f, 0.8f, 1.0f})) << "one value per advance, never waiting";
    EXPECT_FALSE(ApplicationLoader::ConsentAnswered()) << "the question is still open";
}

TEST_F(StartupSdksTest, TheAnswerIsRecordedWhenItComes) {
    auto step = ApplicationLoader::InitSDKs(watch);
    step.Advance();
    EXPECT_FALSE(ApplicationLoader::ConsentAnswered());
    // The answer needs a frame of the engine, not another advance of the step.
    engine::Engine::Get().RunFrames(1);
    EXPECT_TRUE(ApplicationLoader::ConsentAnswered()) << "the headless answer, a frame later";
}

TEST_F(StartupSdksTest, ASecondRunCallsNothing) {
    auto first = ApplicationLoader::InitSDKs(watch);
    // The first run goes to its end, then its calls are cleared, so whatever is in the list
    // afterwards can only come from the second run.
    while (first.Advance()) {
    }
    calls.clear();
    auto second = ApplicationLoader::InitSDKs(watch);
    EXPECT_FALSE(second.Advance());
    EXPECT_TRUE(calls.empty());
}

}  // namespace
