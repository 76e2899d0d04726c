// The screens in every language: live switching on the main, pause and settings screens, every localised
// label of every screen template within its rectangle, and screenshots in English, Chinese and Japanese.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "content/asset_bundle_manager.h"
#include "data/db.h"
#include "engine/core/template.h"
#include "engine/render/render_system.h"
#include "engine/render/surface_renderer.h"
#include "engine/ui/canvas.h"
#include "game_ui_fixture.h"
#include "layers/layer_tag.h"
#include "localisation/language_components.h"
#include "localisation/language_extend.h"
#include "localisation/language_manager.h"
#include "screens/main_layer.h"
#include "screens/pause_layer.h"
#include "screens/title_bar_layer.h"
#include "widgets/setting_language_view.h"
#include "widgets/setting_layer.h"

namespace widgets_test {
namespace {

namespace fs = std::filesystem;
using App::UI::LayerTag;
using Language::LanguageManager;

std::string LabelAt(Tolmar::Layer::LayerContent* screen, const std::string& path) {
    engine::Transform* node = screen->GetNode()->GetTransform()->Find(path);
    return node ? node->GetNode()->GetComponent<engine::ui::Text>()->GetText() : "(no " + path + ")";
}

class LanguageScreensTest : public GameUiTest {
protected:
    App::UI::Setting::SettingLayer* OpenSettingsFromMain(App::UI::MainLayer* main) {
        main->OpenSetting();
        StepUntil([this] { return dynamic_cast<App::UI::Setting::SettingLayer*>(Current(LayerTag::Popup)) != nullptr; });
        Step(20);
        return dynamic_cast<App::UI::Setting::SettingLayer*>(Current(LayerTag::Popup));
    }
};

TEST_F(LanguageScreensTest, SwitchingInTheSettingsUpdatesTheMainPauseAndSettingsScreens) {
    App::Data::DB::User().SetLevel(12);
    auto* main = dynamic_cast<App::UI::MainLayer*>(Open(LayerTag::Main, "ui/main/MainLayer"));
    ASSERT_NE(main, nullptr);
    auto* pause = Open(LayerTag::Popup, "ui/gameplay/PauseLayer");
    ASSERT_NE(pause, nullptr);
    Step(15);
    // The settings over the pause screen, which stays alive beneath on the stack layer.
    auto* entrance = pause->GetNode()->GetTransform()->Find("Panel/Settings")->GetNode();
    Tap(*entrance);
    ASSERT_TRUE(StepUntil([this] { return dynamic_cast<App::UI::Setting::SettingLayer*>(Current(LayerTag::Popup)) != nullptr; }));
    Step(20);
    auto* settings = Current(LayerTag::Popup);
    EXPECT_EQ(main->LevelText()->GetText(), "Level 12");
    EXPECT_EQ(LabelAt(pause, "Panel/Title"), "Paused");
    EXPECT_EQ(LabelAt(settings, "Panel/Music/Label"), "Music");

    auto* view = settings->GetNode()->GetComponentInChildren<App::UI::Setting::SettingLanguageView>();
    ASSERT_NE(view, nullptr);
    struct Expected {
        const char* language;
        const char* level;
        const char* paused;
        const char* resume;
        const char* title;
        const char* music;
    };
    for (const Expected& e : {Expected{"Japanese", "レベル 12", "ポーズ", "再開", "設定", "BGM"},
                              Expected{"ChineseSimplified", "第12关", "暂停", "继续", "设置", "音乐"},
                              Expected{"German", "Level 12", "Pause", "Weiter", "Einstellungen", "Musik"},
                              Expected{"English", "Level 12", "Paused", "Resume", "Settings", "Music"}}) {
        SCOPED_TRACE(e.language);
        App::UI::Setting::SettingLanguageItem* row = nullptr;
        for (const auto& item : view->Items()) {
            if (item.Get()->Key == e.language) row = item.Get();
        }
        ASSERT_NE(row, nullptr);
        view->ClickExpand();
        view->ClickLanguageItem(row);
        ASSERT_TRUE(StepUntil([&] { return LabelAt(settings, "Panel/Title") == e.title; }));
        EXPECT_EQ(main->LevelText()->GetText(), e.level);
        EXPECT_EQ(LabelAt(pause, "Panel/Title"), e.paused);
        EXPECT_EQ(LabelAt(pause, "Panel/Resume/Label"), e.resume);
        EXPECT_EQ(LabelAt(settings, "Panel/Music/Label"), e.music);
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Why the label does not fit, or empty.
std::string Misfit(engine::ui::Text& label) {
    const engine::ui::TextLayout& layout = label.Layout();
    const engine::Rect rect = label.GetNode()->GetRectTransform()->GetRect();
    std::ostringstream why;
    if (layout.truncated) why << "lines are cut off";
    if (layout.width > rect.width + 0.5f) why << "it is " << layout.width << " wide in a box of " << rect.width;
    if (layout.height > rect.height + 0.5f) why << "it is " << layout.height << " high in a box of " << rect.height;
    return why.str();
}

TEST_F(LanguageScreensTest, EveryLocalisedLabelOfEveryScreenFitsInEveryLanguage) {
    // A long level number, as the main screen may show late in the game.
    App::Data::DB::User().SetLevel(1888);
    std::vector<std::pair<std::string, std::string>> screens;  // bundle, asset
    for (const auto& entry : fs::recursive_directory_iterator(SourceBundles() / "ui")) {
        const std::string file = entry.path().filename().string();
        const std::string suffix = ".template.json";
        if (file.size() <= suffix.size() || !file.ends_with(suffix)) continue;
        const std::string bundle = fs::relative(entry.path().parent_path(), SourceBundles()).generic_string();
        screens.emplace_back(bundle, file.substr(0, file.size() - suffix.size()));
    }
    ASSERT_GE(screens.size(), 8u);
    // Labels that the code fills with one of several texts, not through a component.
    const std::vector<std::tuple<std::string, std::string, std::vector<std::string>>> codeFilled = {
        {"StartLoading", "TextInfo",
         {"UI_Loading_Initialize", "UI_Loading_LoadConfig", "UI_Loading_LoadResource", "UI_Loading_Completed"}},
        {"TipLayer", "Toast/Text", {"No AD available"}},
        {"HowToPlayLayer", "Page/Text", {"UI_HowToPlay_Look", "UI_HowToPlay_Find", "UI_HowToPlay_Hint"}},
        {"HowToPlayLayer", "Panel/Next/Label", {"UI_HowToPlay_Next", "UI_HowToPlay_Done"}},
    };
    engine::Node* canvas = Manager().RootCanvas()->GetNode();
    int checked = 0;
    for (const std::string& language : LanguageManager::Instance().GetLanguagesName()) {
        SwitchLanguage(language);
        for (const auto& [bundle, asset] : screens) {
            auto load = Tolmar::ABM::AssetBundleManager::Instance()->LoadAssetAsync<engine::Template>(bundle, asset);
            Finish(load);
            ASSERT_TRUE(load.IsCompletedSuccessfully() && load.Result()) << bundle << "/" << asset;
            engine::Node* screen = load.Result()->Instantiate(canvas);
            Step();
            for (auto* component : screen->GetComponentsInChildren<Language::LanguageBase>()) {
                auto* label = component->GetComponent<engine::ui::Text>();
                if (!label) continue;
                ++checked;
                const std::string why = Misfit(*label);
                EXPECT_TRUE(why.empty()) << bundle << "/" << asset << ": "
                                         << LanguageManager::GetTransPath(*label->GetTransform()) << " in " << language
                                         << ": \"" << label->GetText() << "\": " << why;
            }
            for (const auto& [name, path, keys] : codeFilled) {
                if (name != asset) continue;
                auto* label = screen->GetTransform()->Find(path)->GetNode()->GetComponent<engine::ui::Text>();
                for (const std::string& key : keys) {
                    Language::LanguageExtendText::SetLang(label, key);
                    ++checked;
                    const std::string why = Misfit(*label);
                    EXPECT_TRUE(why.empty()) << bundle << "/" << asset << ": "
                                             << LanguageManager::GetTransPath(*label->GetTransform()) << " in "
                                             << language << ": \"" << label->GetText() << "\": " << why;
                }
            }
            engine::Object::DestroyImmediate(screen);
        }
    }
    EXPECT_GE(checked, 7 * 20) << "every language, every screen";
}

constexpr int kGlyphTolerance = 40;

class LanguageScreenshotTest : public LanguageScreensTest,
                               public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        LanguageScreensTest::SetUp();
        engine::render::SetRenderer(std::make_unique<engine::render::SurfaceRenderer>());
    }
};

TEST_P(LanguageScreenshotTest, MainAndSettingsScreens) {
    App::Data::DB::Bag().ChangeItemCount(App::Data::BagItemType::Gold, 1250);
    App::Data::DB::User().SetLevel(12);
    SwitchLanguage(GetParam());
    auto* main = dynamic_cast<App::UI::MainLayer*>(Open(LayerTag::Main, "ui/main/MainLayer"));
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(StepUntil([] { return App::UI::TitleBarLayer::Instance() != nullptr; }));
    Step(2);
    // Glyph edges vary a little with the order glyphs entered the shared glyph atlas (what earlier tests of
    // the same program drew), hence the wider tolerance; a moved or missing label is far beyond it.
    ExpectMatchesReference(Frame(), "main_" + GetParam(), kGlyphTolerance);
    ASSERT_NE(OpenSettingsFromMain(main), nullptr);
    Step(2);
    ExpectMatchesReference(Frame(), "settings_" + GetParam(), kGlyphTolerance);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageScreenshotTest, testing::Values("English", "ChineseSimplified", "Japanese"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace widgets_test
