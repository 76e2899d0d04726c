/*
 * Exercises a key-value store that lives in memory and reaches its JSON file only through Save.
 * Most tests write through one store, or put raw text in the file, and then read with a second
 * store, so that the values must have come from disk. The rest cover what happens when things
 * don't fit: absent keys, other types, numbers out of range, damaged files and a folder that can't
 * exist.
 */
#include "engine/platform/preference_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/platform/paths.h"
#include "engine/platform/temp_folder.h"
#include "support/log_capture.h"

namespace engine::platform {
namespace {

// A file that can't be opened gives an empty string, so a missing copy shows up as a failed
// comparison.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::filesystem::path& path, std::string_view text) {
    // The temporary stream closes at the end of the statement, so the text is on file when the
    // function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class PreferenceStoreTest : public testing::Test {
protected:
    // The default store's test overrides the writable folder, which is static and would outlive
    // the test.
    void TearDown() override { Paths::SetWritableFolder({}); }

    // The same name the default store uses, so both kinds of store can meet on one file.
    std::filesystem::path File() const { return folder_ / PreferenceStore::kFileName; }

    test::TempFolder folder_;
};

TEST_F(PreferenceStoreTest, RoundTrip) {
    {
        // The block ends this store's life before the next one opens the file.
        PreferenceStore store(File());
        store.SetString("LanguageIdentify", "ChineseSimplified");
        store.SetInt("Launches", -42);
        store.SetFloat("Volume", 0.1f);
        store.SetString("Gone", "x");
        store.DeleteKey("Gone");
        EXPECT_FALSE(std::filesystem::exists(File())) << "nothing is written before Save";
        EXPECT_TRUE(store.Save());
    }
    PreferenceStore store(File());
    EXPECT_EQ(store.GetString("LanguageIdentify"), "ChineseSimplified");
    EXPECT_EQ(store.GetInt("Launches"), -42);
    // Compared exactly: 0.1f must come back from its text form as the same float.
    EXPECT_EQ(store.GetFloat("Volume"), 0.1f);
    EXPECT_TRUE(store.HasKey("Volume"));
    EXPECT_FALSE(store.HasKey("Gone"));

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("Launches"));
}

TEST_F(PreferenceStoreTest, MissingKeysAndOtherTypesGiveTheDefault) {
    PreferenceStore store(File());
    store.SetString("text", "5");
    store.SetInt("count", 5);
    store.SetFloat("ratio", 2.5f);

    EXPECT_EQ(store.GetString("absent"), "");
    EXPECT_EQ(store.GetString("absent", "fallback"), "fallback");
    EXPECT_EQ(store.GetInt("absent", 9), 9);
    EXPECT_EQ(store.GetFloat("absent", 1.5f), 1.5f);

    // Types are not converted: the string "5" is not parsed, and below, 5 doesn't become text and
    // 2.5 is not cut to 2.
    EXPECT_EQ(store.GetInt("text", -1), -1);
    EXPECT_EQ(store.GetString("count", "d"), "d");
    EXPECT_EQ(store.GetInt("ratio", -1), -1);
    EXPECT_EQ(store.GetFloat("count"), 5.0f) << "an integer reads as a float";
}

TEST_F(PreferenceStoreTest, NumbersBeyondAnIntGiveTheDefault) {
    // All three are valid JSON integers outside a 32-bit int. The last is 2^64 - 1, which a plain
    // cast would turn into -1 instead of the default.
    WriteText(File(), R"({"huge": 9999999999, "neg": -9999999999, "max": 18446744073709551615})");
    PreferenceStore store(File());
    EXPECT_EQ(store.GetInt("huge", 3), 3);
    EXPECT_EQ(store.GetInt("neg", 3), 3);
    EXPECT_EQ(store.GetInt("max", 3), 3);
}

TEST_F(PreferenceStoreTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    // The first text is cut off inside a string; the second is valid JSON, but its root is an
    // array.
    for (std::string_view damage : {R"({"LanguageIdentify": "Eng)", R"(["not", "an", "object"])"}) {
        WriteText(File(), damage);
        test::LogCapture log;
        PreferenceStore store(File());
        EXPECT_FALSE(store.HasKey("LanguageIdentify"));
        ASSERT_FALSE(log.Errors().empty());
        EXPECT_NE(log.Errors().front().find(File().string()), std::string::npos) << log.Errors().front();
        // The file was moved away when the store was built, so the second round starts without
        // one.
        EXPECT_FALSE(std::filesystem::exists(File()));
    }
    // Both damaged copies are kept, under different names.
    EXPECT_EQ(ReadText(folder_ / "preferences.json.damaged-1"), R"({"LanguageIdentify": "Eng)");
    // The number goes up so that the second damaged copy doesn't replace the first.
    EXPECT_EQ(ReadText(folder_ / "preferences.json.damaged-2"), R"(["not", "an", "object"])");

    PreferenceStore store(File());
    store.SetInt("fresh", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(File()).GetInt("fresh"), 1);
}

TEST_F(PreferenceStoreTest, SaveFailureIsLoggedAndReported) {
    WriteText(folder_ / "plain", "a file, not a folder");
    // The parent of this path is a regular file, so no folder can be created there and Save has to
    // fail.
    PreferenceStore store(folder_ / "plain" / PreferenceStore::kFileName);
    store.SetInt("k", 1);
    test::LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(log.Errors().empty());
}

TEST_F(PreferenceStoreTest, DefaultStoreLivesInTheWritableFolder) {
    Paths::SetWritableFolder(folder_.Path());
    PreferenceStore::Default().SetString("k", "v");
    EXPECT_TRUE(PreferenceStore::Default().Save());
    EXPECT_EQ(PreferenceStore::Default().File(), File());
    // A separate store on the same path proves that the value reached the file.
    EXPECT_EQ(PreferenceStore(File()).GetString("k"), "v");

    test::TempFolder other;
    // Default follows the writable folder: after the change it no longer shows the entries of the
    // old one.
    Paths::SetWritableFolder(other.Path());
    EXPECT_FALSE(PreferenceStore::Default().HasKey("k"));
}

}  // namespace
}  // namespace engine::platform
