// Consent through the bridge seam to the desktop consent plug-in, and the store page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/url_opener.h"
#include "services/desktop_consent_plugin.h"
#include "services/desktop_consent_popup.h"
#include "services/privacy_helper.h"
#include "services/store_page.h"
#include "support/log_capture.h"

namespace {

using App::SDK::DesktopConsentPlugin;
using App::SDK::DesktopConsentPopup;
using engine::platform::PreferenceStore;
using Privacy::PrivacyHelper;

class ConsentTest : public testing::Test {
protected:
    // Both settings are static in the plug-in and would carry over into the next test.
    void TearDown() override {
        DesktopConsentPlugin::SetAnswerSetting(std::nullopt);
        DesktopConsentPlugin::SetAskWithPopup(false);
    }
    static void Step(int frames = 1) { engine::Engine::Get().RunFrames(frames); }
    // A null result means that no popup is open, and the tests use it to check that one was closed
    // or never shown.
    static DesktopConsentPopup* Popup() {
        engine::Node* node = engine::Node::Find("ConsentPopup");
        return node ? node->GetComponent<DesktopConsentPopup>() : nullptr;
    }

    std::vector<bool> answers;
    // Answers are appended and not overwritten, so a test sees how many came and in what order.
    std::function<void(bool)> Record() {
        return [this](bool answer) { answers.push_back(answer); };
    }
};

struct AnswerCase {
    std::string name;
    std::string text;
    bool consent;
};

// ConsentTest already derives from testing::Test, so just the parameter interface is added.
// TestWithParam would bring in a second Test base.
class AnswerTest : public ConsentTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerTest, OnlyYesIsConsent) {
    PrivacyHelper* helper = PrivacyHelper::Instance();
    // This call is here to hand over the callback. The answer is then given directly through
    // OnUMPResult, and no frame is stepped, so the plug-in's own answer cannot mix with it.
    helper->CheckUMP(Record());
    answers.clear();
    helper->OnUMPResult(GetParam().text);
    EXPECT_EQ(helper->UMPEnabled(), GetParam().consent);
    EXPECT_EQ(answers, std::vector<bool>{GetParam().consent});
}

// The comparison is exact: "YES" and an empty text both count as a refusal.
INSTANTIATE_TEST_SUITE_P(Answers, AnswerTest,
                         testing::Values(AnswerCase{"Yes", "yes", true}, AnswerCase{"No", "no", false},
                                         AnswerCase{"UpperCaseYes", "YES", false}, AnswerCase{"Empty", "", false}),
                         [](const testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

TEST_F(ConsentTest, TheAnswerComesLaterAsAMessageToTheNode) {
    DesktopConsentPlugin::SetAnswerSetting("yes");
    PrivacyHelper* helper = PrivacyHelper::Instance();
    EXPECT_EQ(helper->GetNode()->Name(), "PrivacyHelper");
    helper->CheckUMP(Record());
    EXPECT_TRUE(answers.empty()) << "never within the call";
    // The answer takes a frame to arrive, so a caller must not expect UMPEnabled() to be up to
    // date right after CheckUMP.
    Step();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(helper->UMPEnabled());
}

TEST_F(ConsentTest, CheckingTwiceKeepsTheSecondCallback) {
    int first = 0, second = 0;
    PrivacyHelper::Instance()->CheckUMP([&](bool) { ++first; });
    // Both requests are still open when the second callback replaces the first. Each gets its
    // answer on the next frame, and both go to the second: 0 calls and 2 calls.
    PrivacyHelper::Instance()->CheckUMP([&](bool) { ++second; });
    Step();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2) << "both answers reach the kept callback";
}

TEST_F(ConsentTest, WithoutASettingOrPopupTheAnswerIsNo) {
    // TearDown of the earlier tests has cleared the setting and the popup flag, so the plug-in
    // falls back to a refusal.
    PrivacyHelper::Instance()->CheckUMP(Record());
    Step();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Popup(), nullptr);
}

TEST_F(ConsentTest, ThePopupsAnswerIsRememberedUntilReset) {
    DesktopConsentPlugin::SetAskWithPopup(true);
    PrivacyHelper::Instance()->CheckUMP(Record());
    Step();
    ASSERT_NE(Popup(), nullptr);
    EXPECT_TRUE(answers.empty()) << "waiting for the player";
    Popup()->OnClickYes();
    Step();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(Popup(), nullptr);
    // A new store is made on the same file, so the answer is looked for on disk and not in the
    // default store's memory.
    EXPECT_EQ(PreferenceStore(PreferenceStore::Default().File()).GetString(DesktopConsentPlugin::PreferenceKey), "yes")
        << "saved";

    PrivacyHelper::Instance()->CheckUMP(Record());
    Step();
    EXPECT_EQ(Popup(), nullptr) << "asked once";
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));

    // The reset has to forget the saved answer; otherwise the next check would reply "yes" without
    // a popup, as the second one did.
    PrivacyHelper::Instance()->ResetUMP();
    PrivacyHelper::Instance()->CheckUMP(Record());
    Step();
    ASSERT_NE(Popup(), nullptr) << "asked again after a reset";
    Popup()->OnClickNo();
    Step();
    EXPECT_EQ(answers, (std::vector<bool>{true, true, false}));
}

TEST_F(ConsentTest, TheSettingWinsOverTheRememberedAnswer) {
    // The two sources disagree on purpose, so the result shows which one was used.
    PreferenceStore::Default().SetString(DesktopConsentPlugin::PreferenceKey, "yes");
    DesktopConsentPlugin::SetAnswerSetting("no");
    PrivacyHelper::Instance()->CheckUMP(Record());
    Step();
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(ConsentTest, TrackingPermissionIsGrantedAtOnce) {
    std::vector<bool> att;
    // Unlike CheckUMP, this calls back within the call, so no frame is stepped. A later
    // OnATTResult can still take the permission away.
    PrivacyHelper::Instance()->CheckATT([&](bool granted) { att.push_back(granted); });
    EXPECT_EQ(att, std::vector<bool>{true});
    EXPECT_TRUE(PrivacyHelper::Instance()->ATTEnabled());
    PrivacyHelper::Instance()->OnATTResult("no");
    EXPECT_FALSE(PrivacyHelper::Instance()->ATTEnabled());
}

TEST(StorePageTest, TheAddressEndsWithTheDetailsPathAndThePackage) {
    const std::string address = App::SDK::StorePage::Address("com.example.game");
    // Searching backwards from position 0 can match just at the start, which makes this a prefix
    // test.
    EXPECT_EQ(address.rfind("https://", 0), 0u);
    const std::string tail = "/store/apps/details?id=com.example.game";
    // An address shorter than the tail would wrap the unsigned subtraction, and substr would throw
    // out_of_range.
    EXPECT_EQ(address.substr(address.size() - tail.size()), tail);
}

TEST(StorePageTest, RatingAndUpdatingOpenTheStorePage) {
    std::vector<std::string> opened;
    // The opener is global and refers to a local vector, so it is removed before the test ends.
    // Removing it also sets up the last part, where the address is logged.
    engine::platform::UrlOpener::SetOpener([&](const std::string& url) { opened.push_back(url); });
    RateUsUtils::Link("1234");
    AppUpdateUtility::OpenStore("1234");
    engine::platform::UrlOpener::SetOpener(nullptr);
    // Both calls must give the same address, so the "1234" passed in has no effect on it.
    EXPECT_EQ(opened, std::vector<std::string>(2, App::SDK::StorePage::Address()));

    test::LogCapture log;
    RateUsUtils::Link("");
    EXPECT_TRUE(log.Contains("Opening the address " + App::SDK::StorePage::Address()))
        << "without an opener it is logged";
}

}  // namespace
