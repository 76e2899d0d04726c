/*
 * Checks where the engine finds its folders and what it reports about the device: a lasting
 * identifier, the system language, and the screen with its safe area. Paths and Device keep
 * process-wide state, so the shared fixture clears it around each test, and environment changes
 * are undone when their guard is destroyed. The identifier tests tie the two together: they point
 * the writable folder at a scratch folder, damage or prepare the device-id file there, and reset
 * Device so that the file is read again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "engine/platform/temp_folder.h"
#include "support/log_capture.h"

namespace engine::platform {
namespace {

// Sets or unsets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    // Undone newest first, so a name set several times ends at its original value. Setting
    // XDG_DATA_HOME twice saves the original and then the first test value; going backwards, the
    // original is applied last.
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) Apply(it->first, it->second);
    }
    void Set(const std::string& name, std::optional<std::string> value) {
        // The old value is copied into a string before Apply runs, because setenv and unsetenv may
        // invalidate the pointer from getenv.
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        Apply(name, value);
    }

private:
    // An empty optional removes the variable, while an empty string sets it to empty. The tests
    // need both states.
    static void Apply(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Clears the process-wide overrides and device state before and after each test, so no test
// depends on which one ran earlier. Two suite names are aliases of this one fixture.
class PlatformStateTest : public testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        // An empty path removes the override.
        Paths::SetWritableFolder({});
        Paths::SetPackagedFolder({});
        Device::Reset();
    }

    // Destroyed after TearDown, so the final Reset still runs under the test's environment.
    ScopedEnvironment env_;
    test::TempFolder folder_;
};

using PathsTest = PlatformStateTest;
using DeviceTest = PlatformStateTest;

TEST_F(PathsTest, WritableFolderFollowsXdgDataHome) {
    env_.Set("HOME", "/home/player");
    env_.Set("XDG_DATA_HOME", "/data/xdg");
    EXPECT_EQ(Paths::WritableFolder(), "/data/xdg/findscape");
    env_.Set("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(Paths::WritableFolder(), "/home/player/.local/share/findscape");
    // A relative or empty XDG_DATA_HOME counts as unset, and the folder under HOME is used.
    env_.Set("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(Paths::WritableFolder(), "/home/player/.local/share/findscape");
    env_.Set("XDG_DATA_HOME", "");
    EXPECT_EQ(Paths::WritableFolder(), "/home/player/.local/share/findscape");
}

TEST_F(PathsTest, OverridesWinAndEmptyGoesBack) {
    env_.Set("XDG_DATA_HOME", "/data/xdg");
    Paths::SetWritableFolder(folder_ / "data");
    Paths::SetPackagedFolder(folder_ / "content");
    EXPECT_EQ(Paths::WritableFolder(), folder_ / "data");
    EXPECT_EQ(Paths::PackagedFolder(), folder_ / "content");
    // There is no separate override for resources: the folder follows the packaged one.
    EXPECT_EQ(Paths::ResourcesFolder(), folder_ / "content" / "resources");

    Paths::SetWritableFolder({});
    Paths::SetPackagedFolder({});
    EXPECT_EQ(Paths::WritableFolder(), "/data/xdg/findscape");
    EXPECT_EQ(Paths::PackagedFolder(), Paths::ExecutableFolder() / "assetpack");
    EXPECT_EQ(Paths::ResourcesFolder(), Paths::ExecutableFolder() / "assetpack" / "resources");
}

TEST_F(PathsTest, ExecutableFolderHoldsThisTest) {
    // Tied to the name of the test binary, so renaming that target means changing this line.
    EXPECT_TRUE(std::filesystem::exists(Paths::ExecutableFolder() / "test_engine_platform"));
}

TEST_F(PathsTest, RelativeOverridesAreMadeAbsolute) {
    Paths::SetPackagedFolder("assetpack-copy");
    EXPECT_EQ(Paths::PackagedFolder(), std::filesystem::current_path() / "assetpack-copy");
}

TEST_F(DeviceTest, IdentifierIsMadeOnceAndKept) {
    Paths::SetWritableFolder(folder_.Path());
    const std::string id = Device::UniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(Device::UniqueIdentifier(), id);
    Device::Reset();  // read back from the file, as a new run does
    EXPECT_EQ(Device::UniqueIdentifier(), id);

    test::TempFolder other;
    // No Device::Reset is needed here: an identifier held for the first folder must not be given
    // out for another.
    Paths::SetWritableFolder(other.Path());
    EXPECT_NE(Device::UniqueIdentifier(), id);
}

TEST_F(DeviceTest, DamagedIdentifierFileIsReplaced) {
    Paths::SetWritableFolder(folder_.Path());
    std::ofstream(folder_ / "device-id") << "not/an id\n";
    // Capturing starts after the damage is written, so the single error below comes from reading
    // the file.
    test::LogCapture log;
    const std::string id = Device::UniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    // ASSERT, because the next line indexes the first error.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("device-id"), std::string::npos);
    Device::Reset();
    EXPECT_EQ(Device::UniqueIdentifier(), id);
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Names of the damaged identifier files that were set aside in the folder, recognized by their
// prefix.
std::vector<std::string> AsideFiles(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(folder)) {
        std::string name = e.path().filename().string();
        if (name.starts_with("device-id.unreadable-")) names.push_back(name);
    }
    return names;
}

// Another hexadecimal digit at that place.
std::string Flip(std::string text, size_t at) {
    // An 'a' becomes 'b' and anything else becomes 'a', so the text always changes while staying
    // hexadecimal. at() throws if the text is too short for the position.
    text.at(at) = text.at(at) == 'a' ? 'b' : 'a';
    return text;
}

struct Damage {
    std::string name;
    std::function<std::string(std::string)> apply;  // the file's text -> the damaged text
};
// Found by gtest through the type's namespace, so a failing case prints its name and not the raw
// bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedIdentifierTest : public PlatformStateTest, public testing::WithParamInterface<Damage> {};

// Every damage is found, the damaged file is kept, and the identifier comes back from the player's data.
TEST_P(DamagedIdentifierTest, IsKeptAsideAndTheIdentifierRecovered) {
    Paths::SetWritableFolder(folder_.Path());
    const std::string id = Device::UniqueIdentifier();
    // Starts from the valid file just written, so each case differs from it only by its own
    // damage.
    const std::string damaged = GetParam().apply(ReadText(folder_ / "device-id"));
    std::ofstream(folder_ / "device-id", std::ios::binary | std::ios::trunc) << damaged;
    Device::Reset();

    test::LogCapture log;
    // The callback stands for the player's data, which still knows the identifier.
    EXPECT_EQ(Device::UniqueIdentifier([&] { return std::optional<std::string>(id); }), id);
    ASSERT_EQ(AsideFiles(folder_.Path()).size(), 1u);
    EXPECT_EQ(ReadText(folder_ / AsideFiles(folder_.Path())[0]), damaged);
    EXPECT_TRUE(log.Contains("damaged")) << "the damage is logged";
    EXPECT_TRUE(log.Contains(id)) << "the recovered identifier is named";
    Device::Reset();
    // No callback this time, so after the reset the identifier can only come from the rewritten
    // file.
    EXPECT_EQ(Device::UniqueIdentifier(), id) << "the mended file is written back";
}

TEST_P(DamagedIdentifierTest, WithoutPlayerDataANewIdentifierIsMadeAndLogged) {
    Paths::SetWritableFolder(folder_.Path());
    const std::string id = Device::UniqueIdentifier();
    const std::string damaged = GetParam().apply(ReadText(folder_ / "device-id"));
    std::ofstream(folder_ / "device-id", std::ios::binary | std::ios::trunc) << damaged;
    Device::Reset();

    test::LogCapture log;
    // The player's data has no identifier either, so a new one must be made and the loss logged as
    // one error.
    const std::string made = Device::UniqueIdentifier([] { return std::optional<std::string>(); });
    EXPECT_NE(made, id);
    EXPECT_EQ(AsideFiles(folder_.Path()).size(), 1u);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("device-id"), std::string::npos);
}

// The file holds 32 identifier digits, a space at index 32, then the check. Cutting at 20
// therefore loses identifier digits, while cutting at 36 keeps them all and leaves three
// characters of the check. Index 5 lies in the identifier and index 34 in the check. The binary
// case passes its length explicitly, since its first byte is zero and would end the string.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedIdentifierTest,
    testing::Values(Damage{"Emptied", [](std::string) { return std::string(); }},
                    Damage{"TruncatedInTheIdentifier", [](std::string t) { return t.substr(0, 20); }},
                    Damage{"TruncatedInTheCheck", [](std::string t) { return t.substr(0, 36); }},
                    Damage{"OneIdentifierCharacterFlipped", [](std::string t) { return Flip(std::move(t), 5); }},
                    Damage{"OneCheckCharacterFlipped", [](std::string t) { return Flip(std::move(t), 34); }},
                    Damage{"Binary", [](std::string) { return std::string("\x00\xff\x13", 3); }}),
    [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST_F(DeviceTest, AnIdentifierAloneAsEarlierBuildsWroteIsTakenAndGivenItsCheck) {
    Paths::SetWritableFolder(folder_.Path());
    const std::string id = "0123456789abcdef0123456789abcdef";
    std::ofstream(folder_ / "device-id") << id << "\n";
    test::LogCapture log;
    // The callback offers "other", but a well-formed identifier in the file wins. Nothing is
    // logged, so a file without a check is not treated as damage.
    EXPECT_EQ(Device::UniqueIdentifier([] { return std::optional<std::string>("other"); }), id);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(ReadText(folder_ / "device-id").starts_with(id + " ")) << ReadText(folder_ / "device-id");
}

TEST_F(DeviceTest, AMissingFileTakesTheIdentifierOfThePlayersData) {
    Paths::SetWritableFolder(folder_.Path());
    test::LogCapture log;
    // The value is taken as it is, though it is not 32 digits long like a generated one.
    EXPECT_EQ(Device::UniqueIdentifier([] { return std::optional<std::string>("abc123"); }), "abc123");
    EXPECT_TRUE(log.Contains("abc123"));
}

TEST_F(DeviceTest, LanguageTagsFromLocaleNames) {
    // The encoding after the dot and the modifier after the at sign are dropped, and underscores
    // become hyphens. Case is normalized, EN_gb giving en-GB, while a script such as Hans stays.
    // Names that give no language, such as C, POSIX, a single letter, digits, or a language with
    // an empty region, yield an empty tag.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"zh_CN.UTF-8", "zh-CN"},
        {"en_US", "en-US"},
        {"de", "de"},
        {"pt_BR.utf8@euro", "pt-BR"},
        {"sr_RS@latin", "sr-RS"},
        {"zh_Hans_CN", "zh-Hans-CN"},
        {"es_419", "es-419"},
        {"EN_gb", "en-GB"},
        {"C", ""},
        {"C.UTF-8", ""},
        {"POSIX", ""},
        {"", ""},
        {"e", ""},
        {"en_", ""},
        {"1234", ""},
    };
    for (auto [locale, tag] : cases) EXPECT_EQ(Device::LanguageTagFromLocale(locale), tag) << locale;
}

TEST_F(DeviceTest, SystemLanguageTakesTheFirstVariableThatNamesOne) {
    struct Case {
        std::optional<std::string> language, all, messages, lang;
        std::string_view expected;
    };
    // Columns run from the strongest variable to the weakest: LANGUAGE, LC_ALL, LC_MESSAGES, LANG.
    // LANGUAGE is a list split at colons, so ":C:ko_KR" skips an empty entry and C and gives
    // ko-KR. A value that names no language is passed over, so in the last row an empty LANGUAGE
    // and LC_ALL=C still let LANG decide. With nothing usable the answer is en-US.
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "en-US"},
        {std::nullopt, std::nullopt, std::nullopt, "C.UTF-8", "en-US"},
        {std::nullopt, std::nullopt, std::nullopt, "zh_CN.UTF-8", "zh-CN"},
        {std::nullopt, std::nullopt, "ja_JP.UTF-8", "zh_CN.UTF-8", "ja-JP"},
        {std::nullopt, "fr_FR.UTF-8", "ja_JP.UTF-8", "zh_CN.UTF-8", "fr-FR"},
        {"de_DE:en_US", "fr_FR.UTF-8", std::nullopt, std::nullopt, "de-DE"},
        {":C:ko_KR", std::nullopt, std::nullopt, std::nullopt, "ko-KR"},
        {"", "C", std::nullopt, "en_GB.UTF-8", "en-GB"},
    };
    for (const Case& c : cases) {
        // A guard per row restores the variables before the next one. All four are set or removed
        // each time, so the machine's own locale cannot leak in.
        ScopedEnvironment env;
        env.Set("LANGUAGE", c.language);
        env.Set("LC_ALL", c.all);
        env.Set("LC_MESSAGES", c.messages);
        env.Set("LANG", c.lang);
        EXPECT_EQ(Device::SystemLanguage(), c.expected) << c.language.value_or("-") << " " << c.all.value_or("-") << " "
                                                        << c.messages.value_or("-") << " " << c.lang.value_or("-");
    }
}

TEST_F(DeviceTest, ScreenAndSafeArea) {
    // The default size, in force because SetUp has reset Device.
    EXPECT_EQ(Device::ScreenWidth(), 1080);
    EXPECT_EQ(Device::ScreenHeight(), 1920);
    EXPECT_EQ(Device::SafeArea(), (Rect{0, 0, 1080, 1920}));

    Device::SetScreenSize(1440, 2400);
    EXPECT_EQ(Device::SafeArea(), (Rect{0, 0, 1440, 2400})) << "follows the screen until set";
    Device::SetSafeArea(Rect{0, 0, 1440, 2300});
    // The screen grows to 2500, but the safe area set explicitly keeps its height of 2300.
    Device::SetScreenSize(1440, 2500);
    EXPECT_EQ(Device::SafeArea(), (Rect{0, 0, 1440, 2300}));
    // Clearing it goes back to following the screen at its present size, 2500 and not the earlier
    // 2400.
    Device::SetSafeArea(std::nullopt);
    EXPECT_EQ(Device::SafeArea(), (Rect{0, 0, 1440, 2500}));
}

}  // namespace
}  // namespace engine::platform
