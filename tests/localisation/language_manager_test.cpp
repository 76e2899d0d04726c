// The language manager on a three-language content: the choice at start, switching, lookups and their
// warnings, the fallback font, localised templates.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/node.h"
#include "engine/platform/device.h"
#include "language_fixture.h"

namespace localisation_test {
namespace {

using Language::LanguageManager;

// The whole message and the level must both match, so the same text logged at another level does
// not count.
bool LoggedAt(const test::LogCapture& log, engine::LogLevel level, const std::string& text) {
    for (const auto& line : log.lines) {
        if (line.level == level && line.message == text) return true;
    }
    return false;
}

TEST_F(LanguageTest, StoredChoiceComesFirst) {
    setenv("LANG", "ja_JP.UTF-8", 1);
    // The stored German competes with a Japanese locale, so the result shows which source wins.
    // Both must be in place before ReadyManager, because the manager chooses at its start.
    engine::platform::PreferenceStore::Default().SetString(LanguageManager::LanguageIdentify, "German");
    LanguageManager& manager = ReadyManager();
    EXPECT_EQ(manager.Language(), "German");
    EXPECT_EQ(manager.GetLanguage("title", ""), "Einstellungen");
}

TEST_F(LanguageTest, SystemLanguageWhenTheListHasIt) {
    setenv("LANG", "ja_JP.UTF-8", 1);
    LanguageManager& manager = ReadyManager();
    EXPECT_EQ(manager.Language(), "Japanese");
    EXPECT_EQ(manager.GetLanguage("title", ""), "設定");
}

TEST_F(LanguageTest, SystemLanguageNotListedTakesTheEntryOfIndexZero) {
    // The fixture's own C.UTF-8 locale resolves to English directly, so it takes a language
    // without an entry to reach the fallback.
    setenv("LANG", "fr_FR.UTF-8", 1);
    LanguageManager& manager = ReadyManager();
    EXPECT_EQ(manager.Language(), "English") << "English has index 0, though the list names Japanese first";
    EXPECT_EQ(manager.GetLanguage("title", ""), "Settings");
}

TEST_F(LanguageTest, UnsupportedStoredNameLoadsEnglishWithTheError) {
    engine::platform::PreferenceStore::Default().SetString(LanguageManager::LanguageIdentify, "Klingon");
    LanguageManager& manager = ReadyManager();
    // Language reports the language that was actually loaded, not the stored name.
    EXPECT_EQ(manager.Language(), "English");
    EXPECT_EQ(manager.GetLanguage("title", ""), "Settings");
    EXPECT_TRUE(LoggedAt(log, engine::LogLevel::Error, "不支持该语言 Klingon"));
}

TEST_F(LanguageTest, SettingTheCurrentLanguageReloadsNothing) {
    LanguageManager& manager = ReadyManager();
    int calls = 0;
    auto listener = LanguageManager::MakeEventFunc([&calls] { ++calls; });
    manager.AddEventHandler(listener);
    manager.SetLanguage("English");
    // Thirty frames give an unwanted reload time to finish and notify, so that it would show in
    // the count.
    Step(30);
    EXPECT_EQ(calls, 0);
    SwitchTo("German", "Einstellungen");
    // The switch shows that the listener was registered, so the 0 above was not due to a missing
    // handler.
    EXPECT_EQ(calls, 1);
    // The listener refers to a local variable of this test, so it must leave the manager before
    // the test returns.
    manager.RemoveEventHandler(listener);
}

TEST_F(LanguageTest, ListenersRunInRegistrationOrderAndLeaveWhenRemoved) {
    LanguageManager& manager = ReadyManager();
    std::string order;
    auto first = LanguageManager::MakeEventFunc([&order] { order += "1"; });
    auto second = LanguageManager::MakeEventFunc([&order] { order += "2"; });
    auto third = LanguageManager::MakeEventFunc([&order] { order += "3"; });
    manager.AddEventHandler(first);
    manager.AddEventHandler(second);
    manager.AddEventHandler(third);
    SwitchTo("Japanese", "設定");
    EXPECT_EQ(order, "123");
    manager.RemoveEventHandler(second);
    SwitchTo("German", "Einstellungen");
    // The German load appends "13" to the earlier "123": the remaining listeners keep their order
    // when the middle one leaves.
    EXPECT_EQ(order, "12313");
    manager.RemoveEventHandler(first);
    manager.RemoveEventHandler(third);
}

TEST_F(LanguageTest, MissingKeyWarnsAndGivesTheDefault) {
    LanguageManager& manager = ReadyManager();
    EXPECT_EQ(manager.GetLanguage("no_such_key", ""), "");
    EXPECT_TRUE(LoggedAt(log, engine::LogLevel::Warning, "键值不存在:no_such_key"));
    std::string value = "kept";
    // Passing a std::string variable selects the overload that returns whether the key was found
    // and writes the variable only on a hit. With a literal, as above, the other overload returns
    // the text or the default.
    EXPECT_FALSE(manager.GetLanguage("no_such_key", value));
    EXPECT_EQ(value, "kept");
    EXPECT_TRUE(manager.GetLanguage("greeting", value));
    EXPECT_EQ(value, "Hello {0}");
}

TEST_F(LanguageTest, BeforeTheFirstLoadEveryLookupMisses) {
    // Instance makes the manager without running a frame, so no table has been loaded yet.
    LanguageManager& manager = LanguageManager::Instance();
    EXPECT_FALSE(manager.Ready());
    EXPECT_EQ(manager.GetLanguage("title", "title"), "title");
    EXPECT_TRUE(LoggedAt(log, engine::LogLevel::Warning, "键值不存在:title"));
}

TEST_F(LanguageTest, TheListInItsOwnOrder) {
    LanguageManager& manager = ReadyManager();
    // The order is that of LanguageConfig.json; sorting by the index field would put English
    // first.
    EXPECT_EQ(manager.GetLanguagesName(), (std::vector<std::string>{"Japanese", "English", "German"}));
    EXPECT_EQ(manager.GetLanguagesDescribe(), (std::vector<std::string>{"日本語", "English", "Deutsch"}));
    EXPECT_EQ(manager.GetLanguageName(2), "German");
    // No entry matches 7, so the fixed name "en" comes back, which is not a name in this list.
    EXPECT_EQ(manager.GetLanguageName(7), "en");
    EXPECT_FALSE(manager.IsEnglish()) << "only a language named exactly \"en\" counts";
    // The fixture writes six keys and WriteTable adds the code keys that are missing. The two font
    // keys belong to both sets and would be counted twice, so 2 is subtracted: five code keys
    // would give 6 + 5 - 2 = 9.
    EXPECT_EQ(manager.GetLanguageKeys().size(), 6u + std::size(Language::Keys::CodeKeys) - 2)
        << "the two font keys are among the code keys";
}

TEST_F(LanguageTest, FallbackFontFromTheInstalledFontsOfTheTable) {
    LanguageManager& manager = ReadyManager();
    EXPECT_EQ(manager.FallbackFont(), nullptr) << "English names no font";
    SwitchTo("Japanese", "設定");
    ASSERT_NE(manager.FallbackFont(), nullptr) << "fonts-vlgothic (scripts/setup) gives VL-Gothic-Regular";
    // The character comes from the Japanese title, so the font is shown to cover the text it is a
    // fallback for.
    EXPECT_TRUE(manager.FallbackFont()->HasGlyph(U'設'));
    EXPECT_TRUE(log.Contains("Create Font")) << "the font file is logged";
}

TEST_F(LanguageTest, FallbackFontPrefersTheFileNamedExactlyIgnoringCase) {
    ReadyManager();
    SwitchTo("German", "Einstellungen");
    // "dejavusans": DejaVuSans-Bold.ttf sorts before DejaVuSans.ttf and merely contains the name.
    bool exact = false;
    // Each "Create Font" line overwrites the flag, so the font created last decides, and without
    // such a line the flag stays false.
    for (const auto& line : log.lines) {
        // A search with rfind at position 0 tests for a prefix. The slash in front of the file
        // name keeps a longer name with the same ending from passing.
        if (line.message.rfind("Create Font ", 0) == 0) exact = line.message.ends_with("/DejaVuSans.ttf");
    }
    EXPECT_TRUE(exact);
}

TEST_F(LanguageTest, TemplatesFromTheBuiltInResources) {
    const auto folder = engine::platform::Paths::ResourcesFolder() / "Language/Prefab";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Panel_en.template.json") << R"({"name": "EnglishPanel"})";
    LanguageManager& manager = ReadyManager();
    // The key is looked up in the current table and gives Panel_en, which names the file written
    // above. After the switch the same key gives Panel_de, for which the folder has no file.
    auto made = manager.GetTemplate("panel");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Instantiate()->Name(), "EnglishPanel");
    SwitchTo("German", "Einstellungen");
    EXPECT_EQ(manager.GetTemplate("panel"), nullptr);
    EXPECT_TRUE(LoggedAt(log, engine::LogLevel::Error, "没有找到预制体 Panel_de"));
    std::filesystem::remove_all(folder);
}

TEST_F(LanguageTest, ClearMakesANewManagerThatChoosesAgain) {
    ReadyManager();
    SwitchTo("German", "Einstellungen");
    // The running manager is on German while the store now says Japanese, so a new manager that
    // took over the old state would fail the check below.
    engine::platform::PreferenceStore::Default().SetString(LanguageManager::LanguageIdentify, "Japanese");
    LanguageManager::Clear();
    LanguageManager& fresh = ReadyManager();
    EXPECT_EQ(fresh.Language(), "Japanese") << "the new manager read the stored choice itself";
    EXPECT_EQ(fresh.GetLanguage("title", ""), "設定");
}

TEST_F(LanguageTest, TransformPathsRootFirstWithoutTheEnvironmentCanvas) {
    engine::Node* canvas = engine::Node::Create("Canvas (Environment)");
    engine::Node* panel = engine::Node::CreateChild("Panel", canvas);
    engine::Node* label = engine::Node::CreateChild("Label", panel);
    // Names are joined with dots from the root down. The environment canvas is dropped at the head
    // of a longer path but kept when it is the whole path, so the result is not empty.
    EXPECT_EQ(LanguageManager::GetTransPath(*label->GetTransform()), "Panel.Label");
    EXPECT_EQ(LanguageManager::GetTransPath(*canvas->GetTransform()), "Canvas (Environment)");
}

struct SystemCase {
    const char* locale;
    const char* name;
};

// Derives from gtest directly, as the locale is read without content or a manager, so the test
// sets and resets the environment itself.
class SystemLanguageName : public testing::TestWithParam<SystemCase> {};

TEST_P(SystemLanguageName, FromTheLocale) {
    setenv("LANG", GetParam().locale, 1);
    // By the usual locale rules these variables take precedence over LANG, so a value set on the
    // machine that runs the tests could hide the case's locale.
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    EXPECT_EQ(engine::platform::Device::SystemLanguageName(), GetParam().name);
    setenv("LANG", "C.UTF-8", 1);
}

// For Chinese the region or the script part decides, so both zh_TW and zh_Hant_HK are traditional,
// while the regions of de_AT and pt_BR make no difference. The encoding may be absent.
INSTANTIATE_TEST_SUITE_P(Locales, SystemLanguageName,
                         testing::Values(SystemCase{"ja_JP.UTF-8", "Japanese"},
                                         SystemCase{"zh_CN.UTF-8", "ChineseSimplified"},
                                         SystemCase{"zh_TW.UTF-8", "ChineseTraditional"},
                                         SystemCase{"zh_Hant_HK", "ChineseTraditional"}, SystemCase{"de_AT", "German"},
                                         SystemCase{"pt_BR.UTF-8", "Portuguese"}, SystemCase{"C.UTF-8", "English"},
                                         SystemCase{"xx_YY", "Unknown"}),
                         [](const testing::TestParamInfo<SystemCase>& info) {
                             std::string name = info.param.locale;
                             for (char& c : name) {
                                 // Parameter names in gtest may hold only letters, digits and
                                 // underscores, so ja_JP.UTF-8 becomes ja_JP_UTF_8. The cast is
                                 // needed because isalnum is undefined for negative char values.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace localisation_test
