// The screens in every language: live switching on the main, pause and settings screens, every localised
// label of every screen template within its rectangle, and screenshots in English, Chinese and Japanese.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/asset_bundle_manager.h"
#include "data/db.h"
#include "engine/core/template.h"
#include "engine/render/render_system.h"
#include "engine/render/surface_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game_ui_fixture.h"
#include "layers/layer_tag.h"
#include "localisation/language_components.h"
#include "localisation/language_extend.h"
#include "localisation/language_manager.h"
#include "screens/main_layer.h"
#include "screens/pause_layer.h"
#include "screens/title_bar_layer.h"
#include "services/ad_test_overlay.h"
#include "services/desktop_consent_popup.h"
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
        StepUntil(
            [this] { return dynamic_cast<App::UI::Setting::SettingLayer*>(Current(LayerTag::Popup)) != nullptr; });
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
    ASSERT_TRUE(StepUntil(
        [this] { return dynamic_cast<App::UI::Setting::SettingLayer*>(Current(LayerTag::Popup)) != nullptr; }));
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

// The part of a piece of art where text may sit, as its NAME.sprite.json gives it ("textArea": pixels in from
// the left, bottom, right and top of the sprite, the band of a ribbon or the face of a button); art without
// one takes text anywhere on it.
class TextAreas {
public:
    explicit TextAreas(const fs::path& bundles) {
        for (const auto& entry : fs::recursive_directory_iterator(bundles)) {
            const std::string file = entry.path().filename().string();
            const std::string suffix = ".sprite.json";
            if (!file.ends_with(suffix)) continue;
            std::ifstream in(entry.path());
            const nlohmann::json settings = nlohmann::json::parse(in);
            if (!settings.contains("textArea")) continue;
            const auto& a = settings["textArea"];
            areas_[file.substr(0, file.size() - suffix.size())] = {a[0], a[1], a[2], a[3]};
        }
    }
    const engine::SpriteBorder* Find(const std::string& sprite) const {
        auto it = areas_.find(sprite);
        return it == areas_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, engine::SpriteBorder> areas_;
};

struct Box {
    float xMin, yMin, xMax, yMax;
    bool Inside(const Box& outer) const {
        constexpr float kSlack = 0.5f;
        return xMin >= outer.xMin - kSlack && yMin >= outer.yMin - kSlack && xMax <= outer.xMax + kSlack &&
               yMax <= outer.yMax + kSlack;
    }
    std::string Describe() const {
        std::ostringstream out;
        out << "[" << xMin << ", " << yMin << " .. " << xMax << ", " << yMax << "]";
        return out.str();
    }
};

Box WorldBox(const engine::Transform& transform, const engine::Rect& local) {
    const engine::Vector3 a = transform.TransformPoint({local.xMin(), local.yMin(), 0});
    const engine::Vector3 b = transform.TransformPoint({local.xMax(), local.yMax(), 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The canvas box the label's glyphs take: its lines as laid out, not its rectangle.
Box InkBox(engine::ui::Text& label) {
    const engine::ui::TextLayout& layout = label.Layout();
    engine::Rect ink{};
    bool any = false;
    for (const engine::ui::TextLine& line : layout.lines) {
        if (line.placedCount == 0) continue;
        const float left = layout.placed[line.firstPlaced].x;
        const engine::Rect box{left, line.baseline - line.descent, line.width, line.ascent + line.descent};
        if (!any) {
            ink = box;
            any = true;
            continue;
        }
        const float x0 = std::min(ink.xMin(), box.xMin()), y0 = std::min(ink.yMin(), box.yMin());
        const float x1 = std::max(ink.xMax(), box.xMax()), y1 = std::max(ink.yMax(), box.yMax());
        ink = {x0, y0, x1 - x0, y1 - y0};
    }
    return WorldBox(*label.GetTransform(), ink);
}

// How far in from an edge of the drawn image `pixels` of its sprite lie, along one axis: a sliced image keeps
// its borders at their size (shrunk together where the image is smaller than both), a simple one stretches.
float DrawnInset(float pixels, float spritePixels, float nearBorder, float farBorder, float drawn, float ppu,
                 bool sliced) {
    if (!sliced) return pixels * drawn / spritePixels;
    float near = nearBorder / ppu, far = farBorder / ppu;
    if (near + far > drawn && near + far > 0) {
        const float k = drawn / (near + far);
        near *= k;
        far *= k;
    }
    if (pixels <= nearBorder) return nearBorder > 0 ? pixels / nearBorder * near : 0;
    const float middlePixels = spritePixels - nearBorder - farBorder;
    return near + (pixels - nearBorder) / std::max(1.f, middlePixels) * (drawn - near - far);
}

struct Art {
    engine::ui::Image* image = nullptr;
    Box area{};
};

// The area text may take on an image: its rectangle, less the sprite's text-area insets.
Box TextAreaOf(engine::ui::Image& image, const TextAreas& areas) {
    const engine::Rect rect = image.GetNode()->GetRectTransform()->GetRect();
    engine::Rect area = rect;
    const engine::Sprite* sprite = image.ActiveSprite();
    const engine::SpriteBorder* insets = sprite ? areas.Find(sprite->Name()) : nullptr;
    if (insets) {
        const bool sliced = image.Type() == engine::ui::ImageType::Sliced;
        const engine::SpriteBorder& b = sprite->Border();
        const float w = sprite->TextureRect().width, h = sprite->TextureRect().height;
        const float ppu = image.PixelsPerUnit();
        const float left = DrawnInset(insets->left, w, b.left, b.right, rect.width, ppu, sliced);
        const float right = DrawnInset(insets->right, w, b.right, b.left, rect.width, ppu, sliced);
        const float bottom = DrawnInset(insets->bottom, h, b.bottom, b.top, rect.height, ppu, sliced);
        const float top = DrawnInset(insets->top, h, b.top, b.bottom, rect.height, ppu, sliced);
        area = {rect.xMin() + left, rect.yMin() + bottom, rect.width - left - right, rect.height - bottom - top};
    }
    return WorldBox(*image.GetTransform(), area);
}

bool Shows(engine::ui::Image* image) { return image && image->IsActiveAndEnabled() && image->GetColor().a > 0.05f; }

// The art the label is drawn on: the topmost image under the middle of its text, among the images drawn
// before it (the earlier siblings of it and of each of its parents, then those parents); none over the bare
// screen.
Art ArtUnder(engine::ui::Text& label, const TextAreas& areas) {
    const Box ink = InkBox(label);
    const float x = (ink.xMin + ink.xMax) / 2, y = (ink.yMin + ink.yMax) / 2;
    auto covers = [&](engine::ui::Image* image) {
        if (!Shows(image)) return false;
        const Box box = WorldBox(*image->GetTransform(), image->GetNode()->GetRectTransform()->GetRect());
        return x >= box.xMin && x <= box.xMax && y >= box.yMin && y <= box.yMax;
    };
    for (engine::Transform* node = label.GetTransform(); node->Parent(); node = node->Parent()) {
        engine::Transform* parent = node->Parent();
        for (int i = node->GetSiblingIndex() - 1; i >= 0; --i) {
            engine::Node* sibling = parent->GetChild(i)->GetNode();
            if (!sibling->ActiveSelf()) continue;
            auto* image = sibling->GetComponent<engine::ui::Image>();
            if (covers(image)) return {image, TextAreaOf(*image, areas)};
        }
        auto* image = parent->GetNode()->GetComponent<engine::ui::Image>();
        if (covers(image)) return {image, TextAreaOf(*image, areas)};
    }
    return {};
}

// Why the label does not fit its rectangle or the art it sits on, or empty.
std::string Misfit(engine::ui::Text& label, const TextAreas& areas) {
    const engine::ui::TextLayout& layout = label.Layout();
    const engine::Rect rect = label.GetNode()->GetRectTransform()->GetRect();
    std::ostringstream why;
    if (layout.truncated) why << "lines are cut off";
    if (layout.width > rect.width + 0.5f) why << "it is " << layout.width << " wide in a box of " << rect.width;
    if (layout.height > rect.height + 0.5f) why << "it is " << layout.height << " high in a box of " << rect.height;
    const Art art = ArtUnder(label, areas);
    const Box ink = InkBox(label);
    if (art.image && !ink.Inside(art.area)) {
        why << "its text " << ink.Describe() << " runs out of the art it sits on ("
            << LanguageManager::GetTransPath(*art.image->GetTransform()) << ", text area " << art.area.Describe()
            << ")";
    }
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
    const TextAreas areas(SourceBundles());
    // Labels that the code fills with one of several texts (with the widest value it gives them), not
    // through a component.
    struct CodeFilled {
        std::string screen, path;
        std::vector<std::string> keys;
        foundation::FormatArguments values;
    };
    const std::vector<CodeFilled> codeFilled = {
        {"StartLoading",
         "TextInfo",
         {"UI_Loading_Initialize", "UI_Loading_LoadConfig", "UI_Loading_LoadResource", "UI_Loading_Completed",
          "UI_Loading_ConfigProblem"},
         {}},
        {"TipLayer", "Toast/Text", {"No AD available", "UI_Tip_SaveFailed"}, {}},
        {"HowToPlayLayer", "Page/Text", {"UI_HowToPlay_Look", "UI_HowToPlay_Find", "UI_HowToPlay_Hint"}, {}},
        {"HowToPlayLayer", "Panel/Next/Label", {"UI_HowToPlay_Next", "UI_HowToPlay_Done"}, {}},
        {"StageClearLayer", "Panel/Title", {"UI_StageClear_Title"}, {"9"}},  // levels have up to four stages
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
                const std::string why = Misfit(*label, areas);
                EXPECT_TRUE(why.empty()) << bundle << "/" << asset << ": "
                                         << LanguageManager::GetTransPath(*label->GetTransform()) << " in " << language
                                         << ": \"" << label->GetText() << "\": " << why;
            }
            for (const auto& [name, path, keys, values] : codeFilled) {
                if (name != asset) continue;
                auto* label = screen->GetTransform()->Find(path)->GetNode()->GetComponent<engine::ui::Text>();
                for (const std::string& key : keys) {
                    Language::LanguageExtendText::SetLang(label, key, values);
                    ++checked;
                    const std::string why = Misfit(*label, areas);
                    EXPECT_TRUE(why.empty())
                        << bundle << "/" << asset << ": " << LanguageManager::GetTransPath(*label->GetTransform())
                        << " in " << language << ": \"" << label->GetText() << "\": " << why;
                }
            }
            engine::Object::DestroyImmediate(screen);
        }
    }
    EXPECT_GE(checked, 7 * 20) << "every language, every screen";
}

// The desktop's test ads and consent question are made in code with fixed English lines: each line stays
// whole on its panel, for both kinds of ad, while counting down and once watched.
TEST_F(LanguageScreensTest, TheDesktopAdsAndConsentLinesFitTheirPanels) {
    const TextAreas areas(SourceBundles());
    App::SDK::TestAdOverlay* overlay = App::SDK::TestAdOverlay::Create();
    overlay->SetBannerVisible(true);
    for (const char* kind : {"Rewarded video", "Interstitial"}) {
        SCOPED_TRACE(kind);
        overlay->Open(kind, 0.5f, nullptr, nullptr);
        for (int frame : {2, 60}) {  // counting down, then watched
            Step(frame);
            for (auto* label : overlay->GetNode()->GetComponentsInChildren<engine::ui::Text>()) {
                const std::string why = Misfit(*label, areas);
                EXPECT_TRUE(why.empty()) << LanguageManager::GetTransPath(*label->GetTransform()) << ": \""
                                         << label->GetText() << "\": " << why;
            }
        }
        overlay->OnClickClose();
    }
    engine::Object::DestroyImmediate(overlay->GetNode());
    // So is the desktop's consent question.
    App::SDK::DesktopConsentPopup* consent = App::SDK::DesktopConsentPopup::Show([](const std::string&) {});
    Step();
    for (auto* label : consent->GetNode()->GetComponentsInChildren<engine::ui::Text>()) {
        const std::string why = Misfit(*label, areas);
        EXPECT_TRUE(why.empty()) << LanguageManager::GetTransPath(*label->GetTransform()) << ": \"" << label->GetText()
                                 << "\": " << why;
    }
    consent->OnClickNo();
}

constexpr int kGlyphTolerance = 40;

class LanguageScreenshotTest : public LanguageScreensTest, public testing::WithParamInterface<std::string> {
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
