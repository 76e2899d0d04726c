// The settings pop-up on the game's content: switches, the language drop-down, the version, the legal links
// and the title bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "data/db.h"
#include "engine/input/input.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/url_opener.h"
#include "engine/platform/vibration.h"
#include "engine/ui/scroll_rect.h"
#include "game_ui_fixture.h"
#include "layers/layer_tag.h"
#include "localisation/language_manager.h"
#include "screens/pause_layer.h"
#include "screens/title_bar_layer.h"
#include "services/desktop_consent_plugin.h"
#include "services/privacy_helper.h"
#include "widgets/setting_language_view.h"
#include "widgets/setting_layer.h"
#include "widgets/setting_switches.h"

namespace widgets_test {
namespace {

using App::Data::DB;
using App::UI::LayerTag;
using App::UI::Setting::SettingConversionView;
using App::UI::Setting::SettingItem;
using App::UI::Setting::SettingLanguageView;
using App::UI::Setting::SettingLayer;

class SettingsTest : public GameUiTest {
protected:
    SettingLayer* OpenSettings() {
        SettingLayer::Create();
        StepUntil([this] { return dynamic_cast<SettingLayer*>(Current(LayerTag::Popup)) != nullptr; });
        auto* settings = dynamic_cast<SettingLayer*>(Current(LayerTag::Popup));
        EXPECT_NE(settings, nullptr);
        Step(20);  // the opening animation and the drop-down's delayed start
        return settings;
    }
    void CloseSettings(SettingLayer* settings) {
        settings->Close();
        Step(20);
    }
    static engine::Node* Find(SettingLayer* settings, const std::string& path) {
        return settings->GetNode()->GetTransform()->Find(path)->GetNode();
    }
    static float KnobX(SettingLayer* settings, const std::string& row) {
        return Find(settings, "Panel/" + row + "/Switch/Knob")->GetTransform()->LocalPosition().x;
    }
    static bool OnBgShown(SettingLayer* settings, const std::string& row) {
        return Find(settings, "Panel/" + row + "/Switch/OnBg")->ActiveSelf();
    }
    static SettingLanguageView* Languages(SettingLayer* settings) {
        return settings->GetNode()->GetComponentInChildren<SettingLanguageView>();
    }
    static std::string Label(SettingLayer* settings, const std::string& path) {
        return Find(settings, path)->GetComponent<engine::ui::Text>()->GetText();
    }
};

TEST_F(SettingsTest, SwitchesShowTheSavedOptions) {
    DB::Settings().SetMusicOn(true);
    DB::Settings().SetSoundOn(false);
    DB::Settings().SetVibrateOn(true);
    SettingLayer* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_FLOAT_EQ(KnobX(settings, "Music"), SettingItem::KnobOnX);
    EXPECT_TRUE(OnBgShown(settings, "Music"));
    EXPECT_FLOAT_EQ(KnobX(settings, "Sound"), SettingItem::KnobOffX);
    EXPECT_FALSE(OnBgShown(settings, "Sound"));
    EXPECT_FLOAT_EQ(KnobX(settings, "Vibration"), 70.f);
}

TEST_F(SettingsTest, MusicToggledTwiceStaysAndOnceIsStoredOnClosing) {
    DB::Settings().SetMusicOn(true);
    DB::Settings().SetSoundOn(true);
    SettingLayer* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    Tap(*Find(settings, "Panel/Music/Switch/Track"));
    EXPECT_FLOAT_EQ(KnobX(settings, "Music"), SettingItem::KnobOffX);
    Tap(*Find(settings, "Panel/Music/Switch/Track"));
    Tap(*Find(settings, "Panel/Sound/Switch/Track"));
    EXPECT_TRUE(App::Audio::AudioManager::Instance()->IsMusicOn());
    EXPECT_FALSE(App::Audio::AudioManager::Instance()->IsSoundOn()) << "the audio manager follows at once";
    EXPECT_TRUE(DB::Settings().SoundOn()) << "stored when the screen goes";
    CloseSettings(settings);
    EXPECT_TRUE(DB::Settings().MusicOn());
    EXPECT_FALSE(DB::Settings().SoundOn());
}

TEST_F(SettingsTest, VibrationIsStoredAtOnceAndFeltWhenSwitchedOn) {
    DB::Settings().SetVibrateOn(false);
    std::vector<int> felt;
    engine::platform::Vibration::SetHandler([&felt](int ms) { felt.push_back(ms); });
    SettingLayer* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    Tap(*Find(settings, "Panel/Vibration/Switch/Track"));
    EXPECT_TRUE(DB::Settings().VibrateOn());
    EXPECT_EQ(felt, (std::vector<int>{SettingConversionView::VibrationFeedbackMs}));
    Tap(*Find(settings, "Panel/Vibration/Switch/Track"));
    EXPECT_FALSE(DB::Settings().VibrateOn());
    EXPECT_EQ(felt.size(), 1u);
    engine::platform::Vibration::SetHandler(nullptr);
}

TEST_F(SettingsTest, TheDesktopHasNoMotorAndSaysSoInTheDebugLog) {
    engine::platform::Vibration::Vibrate(40);
    ASSERT_FALSE(log.lines.empty());
    const test::LogLine said = log.lines.back();
    EXPECT_EQ(said.level, engine::LogLevel::Log);  // the debug log: nothing went wrong
    EXPECT_NE(said.message.find("40 ms"), std::string::npos) << said.message;
    EXPECT_NE(said.message.find("no vibration motor"), std::string::npos) << said.message;

    // A device with a motor feels the same call, and the log has nothing to say.
    std::vector<int> felt;
    engine::platform::Vibration::SetHandler([&felt](int ms) { felt.push_back(ms); });
    const size_t lines = log.lines.size();
    engine::platform::Vibration::Vibrate(40);
    engine::platform::Vibration::SetHandler(nullptr);
    EXPECT_EQ(felt, std::vector<int>{40});
    EXPECT_EQ(log.lines.size(), lines);
}

TEST_F(SettingsTest, VersionTextJoinsTheAppVersionAndFourContentDigits) {
    EXPECT_EQ(SettingLayer::VersionText("1.2.0", 37), "1.2.0.0037");
    EXPECT_EQ(SettingLayer::VersionText("1.2.0", 123456), "1.2.0.3456");
    SettingLayer* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->TextVersion()->GetText(), "Version 1.0.0.0037");
    SwitchLanguage("Japanese");
    EXPECT_EQ(settings->TextVersion()->GetText(), "バージョン 1.0.0.0037");
}

TEST_F(SettingsTest, LegalLinksOpenTheirPages) {
    std::vector<std::string> opened;
    engine::platform::UrlOpener::SetOpener([&opened](const std::string& url) { opened.push_back(url); });
    SettingLayer* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    Tap(*Find(settings, "Panel/Terms"));
    Tap(*Find(settings, "Panel/Privacy"));
    Tap(*Find(settings, "Panel/Contact"));
    const std::string site = SettingLayer::LegalSite;
    EXPECT_EQ(opened, (std::vector<std::string>{site + "/eula.html", site + "/pp.html", site + "/eula.html"}));
    engine::platform::UrlOpener::Open("file:///etc/passwd");
    EXPECT_EQ(opened.size(), 3u) << "only web addresses open";
    engine::platform::UrlOpener::SetOpener(nullptr);
}

TEST_F(SettingsTest, TheTitleBarIsHiddenWhileTheSettingsAreOpen) {
    App::UI::TitleBarLayer::Show();
    ASSERT_TRUE(StepUntil([] { return App::UI::TitleBarLayer::Instance() != nullptr; }));
    EXPECT_TRUE(Manager().IsLayerVisible(LayerTag::TitleBar));
    SettingLayer* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(App::UI::TitleBarLayer::Instance()->GetNode()->ActiveInHierarchy());
    CloseSettings(settings);
    EXPECT_TRUE(App::UI::TitleBarLayer::Instance()->GetNode()->ActiveInHierarchy());
}

TEST_F(SettingsTest, FromThePauseScreenTheTitleBarStaysHiddenAfterClosing) {
    App::UI::TitleBarLayer::Show();
    ASSERT_TRUE(StepUntil([] { return App::UI::TitleBarLayer::Instance() != nullptr; }));
    App::UI::TitleBarLayer::Hide();  // as during play
    ASSERT_NE(Open(LayerTag::Popup, "ui/gameplay/PauseLayer"), nullptr);
    Step(15);
    Tap(*Current(LayerTag::Popup)->GetNode()->GetTransform()->Find("Panel/Settings")->GetNode());
    ASSERT_TRUE(StepUntil([this] { return dynamic_cast<SettingLayer*>(Current(LayerTag::Popup)) != nullptr; }));
    Step(20);
    CloseSettings(dynamic_cast<SettingLayer*>(Current(LayerTag::Popup)));
    EXPECT_NE(dynamic_cast<App::UI::PauseLayer*>(Current(LayerTag::Popup)), nullptr) << "back to the pause screen";
    EXPECT_FALSE(App::UI::TitleBarLayer::Instance()->GetNode()->ActiveInHierarchy());
}

TEST_F(SettingsTest, TheLanguageListOpensFiveRowsHighAndSwitchesAndStoresTheChoice) {
    SettingLayer* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    SettingLanguageView* view = Languages(settings);
    ASSERT_EQ(view->Items().size(), 7u);
    EXPECT_EQ(view->ShowNum(), 5);
    EXPECT_FALSE(view->IsOpen());
    EXPECT_FALSE(view->Scroll()->Enabled()) << "the closed list does not scroll";
    const float cell = view->CellHeight();
    auto viewportHeight = [view] { return view->Scroll()->GetNode()->GetRectTransform()->SizeDelta().y; };
    EXPECT_FLOAT_EQ(viewportHeight(), cell);

    Tap(*view->ExpandButton()->GetNode());
    EXPECT_TRUE(view->IsOpen());
    EXPECT_TRUE(view->Scroll()->Enabled());
    EXPECT_FLOAT_EQ(viewportHeight(), cell * 5);

    // The current language's row is at the top, where the field is: tapping it changes nothing and closes
    // the list.
    Tap(*view->Items()[0].Get()->GetNode());
    EXPECT_FALSE(view->IsOpen());
    EXPECT_EQ(Language::LanguageManager::Instance().Language(), "English");
    Tap(*view->ExpandButton()->GetNode());
    ASSERT_TRUE(view->IsOpen());

    engine::Node* japanese = view->Items()[2].Get()->GetNode();
    ASSERT_EQ(view->Items()[2].Get()->Key, "Japanese");
    Tap(*japanese);
    EXPECT_FALSE(view->IsOpen());
    EXPECT_FLOAT_EQ(viewportHeight(), cell);
    EXPECT_EQ(view->SelectedIndex(), 2);
    EXPECT_FLOAT_EQ(view->Scroll()->Content().Get()->LocalPosition().y, cell * 2) << "the new row at the top";
    EXPECT_EQ(DB::Settings().Language(), "Japanese");
    EXPECT_EQ(engine::platform::PreferenceStore::Default().GetString(Language::LanguageManager::LanguageIdentify),
              "Japanese");
    ASSERT_TRUE(StepUntil([settings] { return Label(settings, "Panel/Title") == "設定"; }));
}

// The consent pop-up says the answer can be changed later: the settings' switch shows the answer given and
// sends a change as the same answer message the question's answer is, which the plug-in stores.
TEST_F(SettingsTest, TheAdsSwitchShowsAndChangesTheConsentAnswer) {
    Privacy::PrivacyHelper* privacy = Privacy::PrivacyHelper::Instance();
    std::vector<bool> answers;
    privacy->CheckUMP([&answers](bool consent) { answers.push_back(consent); });
    StepUntil([&answers] { return !answers.empty(); });
    ASSERT_EQ(answers, std::vector<bool>{false}) << "headless and unasked: no";
    SettingLayer* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(OnBgShown(settings, "Ads"));
    EXPECT_FLOAT_EQ(KnobX(settings, "Ads"), SettingItem::KnobOffX);
    auto& preferences = engine::platform::PreferenceStore::Default();
    for (bool consent : {true, false}) {
        SCOPED_TRACE(consent);
        Tap(*Find(settings, "Panel/Ads/Switch/Track"));
        EXPECT_EQ(OnBgShown(settings, "Ads"), consent);
        ASSERT_TRUE(StepUntil([&] { return answers.size() == (consent ? 2u : 3u); }));
        EXPECT_EQ(answers.back(), consent);
        EXPECT_EQ(privacy->UMPEnabled(), consent);
        EXPECT_EQ(preferences.GetString(App::SDK::DesktopConsentPlugin::PreferenceKey), consent ? "yes" : "no");
    }
    CloseSettings(settings);
    // Shown again, the switch tells the stored answer.
    Tap(*Find(OpenSettings(), "Panel/Ads/Switch/Track"));
    ASSERT_TRUE(StepUntil([&] { return privacy->UMPEnabled(); }));
    EXPECT_TRUE(OnBgShown(dynamic_cast<SettingLayer*>(Current(LayerTag::Popup)), "Ads"));
}

// After another language, English, the list's top row, can be chosen again by a tap; the wheel scrolls
// the open list and chooses nothing.
TEST_F(SettingsTest, EveryLanguageCanBeChosenByATapAndTheWheelScrollsTheList) {
    SettingLayer* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    SettingLanguageView* view = Languages(settings);
    auto row = [view](const std::string& key) -> engine::Node* {
        for (const auto& item : view->Items()) {
            if (item.Get()->Key == key) return item.Get()->GetNode();
        }
        return nullptr;
    };
    auto content = [view] { return view->Scroll()->Content().Get()->AnchoredPosition().y; };
    for (const char* language : {"German", "English", "Portuguese", "English"}) {
        SCOPED_TRACE(language);
        Tap(*view->ExpandButton()->GetNode());
        ASSERT_TRUE(view->IsOpen());
        Step(2);
        // Away from the user shows the rows above, towards the user those below.
        engine::Vector3 corners[4];
        view->Scroll()->GetNode()->GetRectTransform()->GetWorldCorners(corners);
        const engine::Vector2 middle{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        engine::input::Input::FeedWheel(middle, 30);
        Step(20);
        EXPECT_NEAR(content(), 0, 0.5f) << "far away from the user: back to the top row, and no further";
        engine::input::Input::FeedWheel(middle, -2);
        Step(20);
        EXPECT_GT(content(), 1) << "towards the user: the rows below come up";
        engine::input::Input::FeedWheel(middle, 30);
        Step(20);
        EXPECT_TRUE(view->IsOpen()) << "the wheel chose nothing";
        if (row(language)->GetComponent<App::UI::Setting::SettingLanguageItem>()->Index >= view->ShowNum()) {
            engine::input::Input::FeedWheel(middle, -30);  // to the last rows
            Step(20);
        }
        Tap(*row(language));
        ASSERT_TRUE(StepUntil([&] { return DB::Settings().Language() == language && !view->IsOpen(); }));
        Step(10);
    }
    ASSERT_TRUE(StepUntil([settings] { return Label(settings, "Panel/Title") == "Settings"; }));
}

}  // namespace
}  // namespace widgets_test
