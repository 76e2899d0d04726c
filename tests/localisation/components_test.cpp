// The localised components and the label operations on the three-language content.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/node.h"
#include "engine/core/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "language_fixture.h"
#include "localisation/language_components.h"
#include "localisation/language_extend.h"
#include "tools/pack/content_fixture.h"

namespace localisation_test {
namespace {

using Language::LanguageExtendRichText;
using Language::LanguageExtendText;
using Language::LanguageManager;

// Adds label building to the language fixture. Tests call ReadyManager first unless they are about
// the time before the first table. SwitchTo steps until the title reads as the given text, so a
// check right after it sees the new table.
class ComponentsTest : public LanguageTest {
protected:
    // A label of the given kind with its localised component, made from a template so that the key and the
    // condition are set before the component wakes.
    static engine::Node* MakeLabel(const std::string& key, int condition, bool rich = false) {
        const std::string labelType = rich ? "RichText" : "Text";
        const std::string componentType = rich ? "LanguageRichText" : "LanguageText";
        // The label starts out as "as made", so a test can tell an untouched label from one that
        // its component has set.
        const std::string text = R"({"name": "Label", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pos": [0, 0],
            "size": [400, 100], "components": [{"type": ")" +
                                 labelType + R"(", "text": "as made"},
            {"type": ")" + componentType +
                                 R"(", "key": ")" + key + R"(", "condition": )" + std::to_string(condition) + "}]}";
        return engine::Template(text, "test/Label").Instantiate();
    }
    static std::string TextOf(engine::Node* node) { return node->GetComponent<engine::ui::Text>()->GetText(); }
};

// The first table has loaded before the label is made, so the text is set during Instantiate. The
// switch then changes the manager's table but not this label, whose condition lacks the change
// part.
TEST_F(ComponentsTest, ConditionOneAppliesOnceWhenCreated) {
    ReadyManager();
    engine::Node* label = MakeLabel("title", Language::LanguageBase::ApplyOnCreate);
    EXPECT_EQ(TextOf(label), "Settings");
    SwitchTo("German", "Einstellungen");
    EXPECT_EQ(TextOf(label), "Settings");
}

TEST_F(ComponentsTest, ConditionTwoKeepsTheTemplateTextUntilTheNextLoad) {
    ReadyManager();
    engine::Node* label = MakeLabel("title", Language::LanguageBase::ApplyOnChange);
    EXPECT_EQ(TextOf(label), "as made");
    SwitchTo("Japanese", "設定");
    EXPECT_EQ(TextOf(label), "設定");
}

TEST_F(ComponentsTest, ConditionThreeDoesBoth) {
    ReadyManager();
    // 3 combines ApplyOnCreate and ApplyOnChange.
    engine::Node* label = MakeLabel("title", 3);
    EXPECT_EQ(TextOf(label), "Settings");
    SwitchTo("German", "Einstellungen");
    EXPECT_EQ(TextOf(label), "Einstellungen");
}

TEST_F(ComponentsTest, ADisabledComponentStillFollowsAndADestroyedOneLeaves) {
    ReadyManager();
    engine::Node* label = MakeLabel("title", 3);
    // Disabling leaves the callback registered with the manager, so a language change still
    // reaches the label.
    label->GetComponent<Language::LanguageText>()->SetEnabled(false);
    engine::Node* gone = MakeLabel("title", 3);
    // Takes a second hold on the callback before its node goes, so that the count can be read
    // afterwards. A registration left behind in the manager would make it 2.
    auto callback = gone->GetComponent<Language::LanguageText>()->EventFunc();
    engine::Object::DestroyImmediate(gone);
    SwitchTo("German", "Einstellungen");
    EXPECT_EQ(TextOf(label), "Einstellungen");
    EXPECT_EQ(callback.use_count(), 1) << "the manager let go of the destroyed component's callback";
}

TEST_F(ComponentsTest, LabelsShowTheirKeysUntilTheFirstTableLoads) {
    // With no table loaded yet, the creation part of the condition falls back to the key. The
    // first load then counts as a change and corrects the text, so this test needs both parts of
    // the condition.
    engine::Node* label = MakeLabel("title", 3);
    EXPECT_EQ(TextOf(label), "title");
    EXPECT_TRUE(log.Contains("Text键值不存在:title"));
    ASSERT_TRUE(StepUntil([] { return LanguageManager::Instance().Ready(); }));
    EXPECT_EQ(TextOf(label), "Settings");
}

TEST_F(ComponentsTest, MissingKeyShowsTheKeyFormattedWithTheArguments) {
    ReadyManager();
    // Condition 0 applies nothing by itself, so the text changes only through the calls below.
    engine::Node* label = MakeLabel("title", 0);
    auto* text = label->GetComponent<engine::ui::Text>();
    // The tables lack this key, so the key itself becomes the text and is then formatted, with {0}
    // and {1} taking 2 and 5.
    LanguageExtendText::SetLang(text, "Stage {0} of {1}", Language::FormatArgs(2, 5));
    EXPECT_EQ(text->GetText(), "Stage 2 of 5");
    EXPECT_TRUE(log.Contains("键值不存在:Stage {0} of {1}"));
    EXPECT_TRUE(log.Contains("Text键值不存在:Stage {0} of {1}"));
    LanguageExtendText::SetLang(text, "greeting", Language::FormatArgs("Ana"));
    EXPECT_EQ(text->GetText(), "Hello Ana");
    LanguageExtendText::SetLang(text, "greeting");
    EXPECT_EQ(text->GetText(), "Hello {0}") << "without arguments the text is set as it is";
    // Because arguments are given, the text goes through formatting: doubled braces collapse to
    // single ones and {0} becomes 1.5.
    LanguageExtendText::SetLanguageText(text, "{{literal}} {0}", Language::FormatArgs(1.5));
    EXPECT_EQ(text->GetText(), "{literal} 1.5");
}

// Format items and alignment of a localised text apply to the arguments as they were given.
TEST_F(ComponentsTest, FormatItemsAndAlignmentApplyToTheArguments) {
    ReadyManager();
    auto* text = MakeLabel("title", 0)->GetComponent<engine::ui::Text>();
    // D3 pads 7 to three digits, N0 groups 1234567 with commas and no decimals, and {2,5}
    // right-aligns "ab" in five columns, hence the three spaces. The float prints as 100000,
    // without exponent or decimals.
    LanguageExtendText::SetLanguageText(text, "Level {0:D3}: {1:N0} gold [{2,5}] {3}",
                                        Language::FormatArgs(7, 1234567, "ab", 100000.f));
    EXPECT_EQ(text->GetText(), "Level 007: 1,234,567 gold [   ab] 100000");
}

TEST_F(ComponentsTest, KeyOperationsGoThroughTheNodesComponent) {
    ReadyManager();
    engine::Node* label = MakeLabel("title", 0);
    auto* text = label->GetComponent<engine::ui::Text>();
    // GetLang returns the text for the component's key without touching the label, which still
    // reads "as made" two lines further down.
    EXPECT_EQ(LanguageExtendText::GetLang(text), "Settings");
    // The false argument stores the new key without applying it. The label keeps its text until
    // SetLangBy formats the text of that key.
    LanguageExtendText::SetLangKey(text, "greeting", false);
    EXPECT_EQ(text->GetText(), "as made");
    LanguageExtendText::SetLangBy(text, Language::FormatArgs("Bo"));
    EXPECT_EQ(text->GetText(), "Hello Bo");
    label->GetComponent<Language::LanguageText>()->SetContents("title");
    EXPECT_EQ(text->GetText(), "Settings") << "a new key applies at once";
    int calls = 0;
    LanguageExtendText::OnLangEvent(text, LanguageManager::MakeEventFunc([&calls] { ++calls; }));
    LanguageExtendText::ExecuteLangEvent(text);
    EXPECT_EQ(calls, 1);
    SwitchTo("German", "Einstellungen");
    // The first call came from ExecuteLangEvent and the second from the switch, so the callback is
    // reached by the manager even on a label made with condition 0.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(text->GetText(), "Settings") << "the callback replaced the component's own";
}

TEST_F(ComponentsTest, RichTextPutsTheFallbackFontFirstAndKeepsTheOthers) {
    ReadyManager();
    engine::Node* node = MakeLabel("title", 3, true);
    auto* label = node->GetComponent<engine::ui::RichText>();
    auto own = engine::ui::Font::FromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    auto first = engine::ui::Font::FromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    auto second = engine::ui::Font::FromFile("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    // FallbackFonts gives access to the font's own list, so this assignment fills it in place. It
    // has to happen before the switch, which edits the list.
    own->FallbackFonts() = {first, second};
    label->SetFont(own);
    SwitchTo("Japanese", "設定");
    ASSERT_NE(LanguageManager::Instance().FallbackFont(), nullptr);
    // The manager's font takes over entry 0 instead of being inserted before it. The list
    // therefore stays at two fonts rather than growing to three: the Bold font is gone and the
    // second one keeps its place.
    ASSERT_EQ(own->FallbackFonts().size(), 2u);
    EXPECT_EQ(own->FallbackFonts()[0], LanguageManager::Instance().FallbackFont());
    EXPECT_EQ(own->FallbackFonts()[1], second);
    EXPECT_EQ(label->GetText(), "設定");
}

TEST_F(ComponentsTest, ImagesShowTheLanguagesPicture) {
    const auto folder = engine::platform::Paths::ResourcesFolder() / "Language/Picture";
    std::filesystem::create_directories(folder);
    const engine::platform::Bytes png = test::MakeDiscPng(64, 0xFF0000FF);
    // The file name is the Japanese table's value for "picture" plus the extension. The file must
    // exist before the node is made, since the sprite is expected right after Instantiate.
    std::ofstream(folder / "Flag_ja.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), png.size());
    // The manager chooses its language at its start, so the locale has to be set before
    // ReadyManager.
    setenv("LANG", "ja_JP.UTF-8", 1);
    ReadyManager();
    // The template gives no condition, yet the picture is set at creation and reacts to the
    // switch, so leaving the condition out covers both cases.
    engine::Node* node = engine::Template(R"({"name": "Flag", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
        "size": [10, 10], "components": [{"type": "Image"}, {"type": "LanguageImage", "key": "picture"}]})",
                                          "test/Flag")
                             .Instantiate();
    auto* image = node->GetComponent<engine::ui::Image>();
    ASSERT_FALSE(image->GetSprite().IsNull());
    EXPECT_EQ(node->GetRectTransform()->SizeDelta(), (engine::Vector2{64, 64})) << "at the picture's own size";
    SwitchTo("German", "Einstellungen");
    EXPECT_TRUE(image->GetSprite().IsNull()) << "no Flag_de: an empty picture";
    node->GetComponent<Language::LanguageImage>()->SetContents("no_such_key");
    EXPECT_TRUE(log.Contains("Image键值不存在:no_such_key"));
    // The fixture's TearDown does not delete these files, so the test removes them itself before
    // another test looks for pictures.
    std::filesystem::remove_all(folder);
}

TEST_F(ComponentsTest, TemplatesReplaceTheChildOnShow) {
    const auto folder = engine::platform::Paths::ResourcesFolder() / "Language/Prefab";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Panel_en.template.json") << R"({"name": "EnglishPanel"})";
    std::ofstream(folder / "Panel_de.template.json") << R"({"name": "GermanPanel"})";
    ReadyManager();
    engine::Node* node = engine::Template(R"({"name": "Holder",
        "components": [{"type": "LanguageTemplate", "key": "panel", "targetTransform": "#Placeholder"}],
        "children": [{"name": "Placeholder"}]})",
                                          "test/Holder")
                             .Instantiate();
    auto* component = node->GetComponent<Language::LanguageTemplate>();
    ASSERT_NE(component->TargetTransform(), nullptr);
    // TargetTransform now refers to the new instance and no longer to the placeholder, which lets
    // the next switch replace that instance in turn. The old child goes each time a new one comes,
    // so the count stays at 1.
    EXPECT_EQ(component->TargetTransform()->GetNode()->Name(), "EnglishPanel");
    EXPECT_EQ(node->GetTransform()->ChildCount(), 1);
    SwitchTo("German", "Einstellungen");
    EXPECT_EQ(component->TargetTransform()->GetNode()->Name(), "GermanPanel");
    EXPECT_EQ(node->GetTransform()->ChildCount(), 1);
    SwitchTo("Japanese", "設定");
    EXPECT_EQ(component->TargetTransform()->GetNode()->Name(), "GermanPanel") << "no Panel_ja: the child stays";
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace localisation_test
