/*
 * Checks where the engine puts its folders and what it reports about the device: identifier,
 * language, screen and safe area. Paths and Device keep static state and read environment
 * variables, so the fixture resets the first around each test and ScopedEnvironment restores the
 * second. The identifier tests join both halves, since the identifier is stored as a file in the
 * writable folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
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
    // Goes backwards because a variable may have been set more than once. After
    // Set("XDG_DATA_HOME") four times, the oldest entry holds the value from before the test and
    // must be applied last.
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) Apply(it->first, it->second);
    }
    // Passing nullopt unsets the variable, which is not the same as setting it to an empty string.
    void Set(const std::string& name, std::optional<std::string> value) {
        const char* old = std::getenv(name.c_str());
        // Copies the old value before Apply, since setenv may invalidate the pointer getenv
        // returned.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        Apply(name, value);
    }

private:
    static void Apply(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    // Name and former value for each Set call, oldest first; nullopt means the variable was not
    // set.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Resets before each test as well as after it, so state left by other code in the process can't
// leak in.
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

    ScopedEnvironment env_;
    // Destroyed after TearDown, so the overrides that point into the folder are gone before the
    // folder is.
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
    // A relative value is ignored as if the variable were not set, and so is the empty one below.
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
    // The resources folder has no override of its own and follows the packaged folder.
    EXPECT_EQ(Paths::ResourcesFolder(), folder_ / "content" / "resources");

    Paths::SetWritableFolder({});
    Paths::SetPackagedFolder({});
    EXPECT_EQ(Paths::WritableFolder(), "/data/xdg/findscape");
    EXPECT_EQ(Paths::PackagedFolder(), Paths::ExecutableFolder() / "assetpack");
    EXPECT_EQ(Paths::ResourcesFolder(), Paths::ExecutableFolder() / "assetpack" / "resources");
}

TEST_F(PathsTest, ExecutableFolderHoldsThisTest) {
    // Finding the test binary by name shows that the folder is the executable's and not the
    // working directory.
    EXPECT_TRUE(std::filesystem::exists(Paths::ExecutableFolder() / "test_engine_platform"));
}

TEST_F(PathsTest, RelativeOverridesAreMadeAbsolute) {
    // Resolved against the working directory at the time of the test.
    Paths::SetPackagedFolder("assetpack-copy");
    EXPECT_EQ(Paths::PackagedFolder(), std::filesystem::current_path() / "assetpack-copy");
}

TEST_F(DeviceTest, IdentifierIsMadeOnceAndKept) {
    Paths::SetWritableFolder(folder_.Path());
    const std::string id = Device::UniqueIdentifier();
    // 32 lowercase hexadecimal digits, without separators.
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(Device::UniqueIdentifier(), id);
    Device::Reset();  // read back from the file, as a new run does
    EXPECT_EQ(Device::UniqueIdentifier(), id);

    // There is no Device::Reset here: changing the writable folder alone must be enough to get
    // another identifier, not the remembered one.
    test::TempFolder other;
    Paths::SetWritableFolder(other.Path());
    EXPECT_NE(Device::UniqueIdentifier(), id);
}

TEST_F(DeviceTest, DamagedIdentifierFileIsReplaced) {
    Paths::SetWritableFolder(folder_.Path());
    // The slash, the space and the letters outside a to f can't occur in an identifier.
    std::ofstream(folder_ / "device-id") << "not/an id\n";
    test::LogCapture log;
    const std::string id = Device::UniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    // One error only, and it names the file.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("device-id"), std::string::npos);
    // Forgets the identifier in memory, so the same value can only come from the rewritten file.
    Device::Reset();
    EXPECT_EQ(Device::UniqueIdentifier(), id);
}

// The encoding after "." and the modifier after "@" are dropped, "_" becomes "-", and case is
// normalised: "EN_gb" gives "en-GB". Names without a usable language give an empty tag: C and
// POSIX, a single letter, digits, or an empty part after the underscore.
TEST_F(DeviceTest, LanguageTagsFromLocaleNames) {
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
        // In order of precedence: LANGUAGE, LC_ALL, LC_MESSAGES, LANG. With none usable the answer
        // is "en-US".
        std::optional<std::string> language, all, messages, lang;
        std::string_view expected;
    };
    // LANGUAGE may be a list split by colons: ":C:ko_KR" skips the empty entry and C, and gives
    // "ko-KR". In the last case a C in LC_ALL doesn't end the search, so LANG decides.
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
        // Lives for one case only. All four variables are set or unset each time, so the machine's
        // own locale has no influence.
        ScopedEnvironment env;
        env.Set("LANGUAGE", c.language);
        env.Set("LC_ALL", c.all);
        env.Set("LC_MESSAGES", c.messages);
        env.Set("LANG", c.lang);
        EXPECT_EQ(Device::SystemLanguage(), c.expected)
            << c.language.value_or("-") << " " << c.all.value_or("-") << " " << c.messages.value_or("-")
            << " " << c.lang.value_or("-");
    }
}

TEST_F(DeviceTest, ScreenAndSafeArea) {
    // The size reported before any is set.
    EXPECT_EQ(Device::ScreenWidth(), 1080);
    EXPECT_EQ(Device::ScreenHeight(), 1920);
    EXPECT_EQ(Device::SafeArea(), (Rect{0, 0, 1080, 1920}));

    Device::SetScreenSize(1440, 2400);
    EXPECT_EQ(Device::SafeArea(), (Rect{0, 0, 1440, 2400})) << "follows the screen until set";
    Device::SetSafeArea(Rect{0, 0, 1440, 2300});
    // A safe area that was set stays as it is when the screen changes.
    Device::SetScreenSize(1440, 2500);
    EXPECT_EQ(Device::SafeArea(), (Rect{0, 0, 1440, 2300}));
    // Clearing it makes the safe area follow the screen again, at the newest height of 2500.
    Device::SetSafeArea(std::nullopt);
    EXPECT_EQ(Device::SafeArea(), (Rect{0, 0, 1440, 2500}));
}

}  // namespace
}  // namespace engine::platform
