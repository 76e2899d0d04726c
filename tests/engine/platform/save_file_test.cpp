/*
 * Drives SaveFile on real files in a temporary folder and checks both the bytes on disk and the
 * type of error thrown. The round-trip tests create, set and save, then open the same path with a
 * second object, so the result comes from disk and not from memory. The damage tests save a
 * sample, rewrite its raw bytes and open it again. BuildFile writes the format by hand, so a
 * change made alike to Save and Open still fails here. The writable folder is process-wide state,
 * which the fixture resets after each test.
 */
#include "engine/platform/save_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "engine/platform/atomic_file.h"
#include "engine/platform/crypto.h"
#include "engine/platform/paths.h"
#include "engine/platform/temp_folder.h"

namespace engine::platform {
namespace {

using nlohmann::json;

// Few iterations keep the many opens of these tests fast; one test checks the default.
const SaveFileSettings kSettings{"account-1234", 1000};

Bytes ReadAll(const std::filesystem::path& path) { return *ReadFileIfExists(path); }

void WriteRaw(const std::filesystem::path& path, ByteView data) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a test opens the path. Truncating matters where shorter contents replace longer ones.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// Builds a file from the format the header comment documents, independently of SaveFile::Save.
Bytes BuildFile(std::string_view password, uint32_t iterations, std::string_view content) {
    Bytes salt = RandomBytes(16), iv = RandomBytes(12);
    Bytes master = Pbkdf2HmacSha256(password, salt, iterations, 32);
    // One master key gives two keys by label: the check is stored unencrypted in the file, so it
    // must not be the key that encrypts.
    auto aes = HmacSha256(master, AsBytes("findscape save aes"));
    auto check = HmacSha256(master, AsBytes("findscape save check"));
    // Appends the low bytes of v, lowest first: 1000 is 0x3E8 and becomes E8 03 00 00 in four
    // bytes.
    auto le = [](Bytes& out, uint32_t v, int size) {
        for (int i = 0; i < size; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    Bytes file = {'F', 'S', 'S', 'V'};
    le(file, 1, 2);
    le(file, 0, 2);
    le(file, iterations, 4);
    file.insert(file.end(), salt.begin(), salt.end());
    // Half of the 32-byte HMAC is stored, at offsets 28 to 43, behind the salt at 12 to 27.
    file.insert(file.end(), check.begin(), check.begin() + 16);
    file.insert(file.end(), iv.begin(), iv.end());
    le(file, static_cast<uint32_t>(content.size()), 4);
    GcmTag tag;
    // The 60 header bytes built so far are authenticated with the content, so this call must come
    // after the last header field and before the ciphertext is appended.
    Bytes cipher = AesGcmEncrypt(aes, iv, AsBytes(content), file, tag);
    file.insert(file.end(), cipher.begin(), cipher.end());
    file.insert(file.end(), tag.begin(), tag.end());
    return file;
}

class SaveFileTest : public testing::Test {
protected:
    void TearDown() override { Paths::SetWritableFolder({}); }

    // A small saved file holding one block-like entry.
    std::filesystem::path SavedSample() {
        std::filesystem::path path = folder_ / "A_UserDataModel.gdb";
        SaveFile file = SaveFile::Create(path, kSettings);
        file.Set("UserDataModel", {{"Level", 7}});
        file.Save();
        return path;
    }

    test::TempFolder folder_;
};

std::filesystem::perms PermissionsOf(const std::filesystem::path& path) {
    return std::filesystem::status(path).permissions() & std::filesystem::perms::mask;
}

TEST_F(SaveFileTest, SaveFilesAreTheUsersOwnAndSharedFilesAreReadableByAll) {
    using std::filesystem::perms;
    // The umask belongs to the whole process, so it is pinned for the writes and put back before
    // the checks. 022 turns 0666 into 0644, the mode expected of shared files.
    const mode_t old = ::umask(022);
    const std::filesystem::path saved = SavedSample();
    WriteFileAtomically(folder_ / "content.bytes", AsBytes("x"), FileSharing::Shared);
    // A temporary file left by a kill must not hand its mode on.
    WriteRaw(folder_ / "later.bytes.tmp", AsBytes("stale"));
    // 0600 is narrower than the 0644 expected of a shared file, so a mode carried over from this
    // leftover would show in the last check.
    std::filesystem::permissions(folder_ / "later.bytes.tmp", perms::owner_read | perms::owner_write);
    WriteFileAtomically(folder_ / "later.bytes", AsBytes("y"), FileSharing::Shared);
    ::umask(old);
    EXPECT_EQ(PermissionsOf(saved), perms::owner_read | perms::owner_write);
    const perms shared = perms::owner_read | perms::owner_write | perms::group_read | perms::others_read;
    EXPECT_EQ(PermissionsOf(folder_ / "content.bytes"), shared);
    EXPECT_EQ(PermissionsOf(folder_ / "later.bytes"), shared);
}

TEST_F(SaveFileTest, RoundTrip) {
    const std::filesystem::path path = folder_ / "save.gdb";
    const json model = {{"MusicOn", true}, {"Language", "中文"}, {"Gold", {{"1", 250}}}, {"Ratio", 0.5}};
    SaveFile file = SaveFile::Create(path, kSettings);
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing is written before Save";
    file.Set("SettingsDataModel", model);
    file.Set("Count", 3);
    file.Save();

    SaveFile loaded = SaveFile::Open(path, kSettings);
    EXPECT_EQ(loaded.Document(), file.Document());
    EXPECT_EQ(loaded.Get("SettingsDataModel"), model);
    EXPECT_EQ(loaded.Get<int>("Count"), 3);
    EXPECT_TRUE(loaded.Has("Count"));
    EXPECT_FALSE(loaded.Has("Other"));
    EXPECT_EQ(loaded.Find("Other"), nullptr);
    EXPECT_THROW(loaded.Get("Other"), SaveFileKeyMissing);

    EXPECT_TRUE(loaded.Delete("Count"));
    EXPECT_FALSE(loaded.Delete("Count"));
    loaded.Set("SettingsDataModel", json{{"MusicOn", false}});
    loaded.Save();
    // Save replaces the whole document instead of merging with the file on disk, so the deleted
    // "Count" must be gone too.
    EXPECT_EQ(SaveFile::Open(path, kSettings).Document(), json({{"SettingsDataModel", {{"MusicOn", false}}}}));
}

TEST_F(SaveFileTest, EachSaveHasANewIvAndTheSameSalt) {
    const std::filesystem::path path = folder_ / "save.gdb";
    SaveFile file = SaveFile::Create(path, kSettings);
    file.Set("k", 1);
    file.Save();
    Bytes first = ReadAll(path);
    file.Save();
    Bytes second = ReadAll(path);
    ASSERT_EQ(first.size(), second.size());
    // The same salt means the same derived key, and GCM must not use one IV twice under one key.
    // So bytes 44 to 55 have to change even though the document did not.
    EXPECT_TRUE(std::equal(first.begin() + 12, first.begin() + 28, second.begin() + 12)) << "salt";
    EXPECT_FALSE(std::equal(first.begin() + 44, first.begin() + 56, second.begin() + 44)) << "IV";
    EXPECT_EQ(SaveFile::Open(path, kSettings).Get<int>("k"), 1);
}

TEST_F(SaveFileTest, FileFollowsTheDocumentedFormat) {
    const std::filesystem::path path = folder_ / "built.gdb";
    WriteRaw(path, BuildFile(kSettings.password, 1000, R"({"UserDataModel":{"Level":3}})"));
    EXPECT_EQ(SaveFile::Open(path, kSettings).Get("UserDataModel"), json({{"Level", 3}}));
}

TEST_F(SaveFileTest, DefaultIterationCountIsStoredInTheHeader) {
    const std::filesystem::path path = folder_ / "default.gdb";
    SaveFile file = SaveFile::Create(path, {"pw"});
    file.Save();
    Bytes data = ReadAll(path);
    ASSERT_GE(data.size(), 12u);
    EXPECT_EQ(std::string(data.begin(), data.begin() + 4), "FSSV");
    // The first three bytes are promoted to int, where these shifts fit. The last is widened to
    // unsigned first, since a value of 0x80 or more shifted by 24 would not fit in an int.
    uint32_t iterations = data[8] | data[9] << 8 | data[10] << 16 | uint32_t{data[11]} << 24;
    EXPECT_EQ(iterations, SaveFileSettings::kDefaultIterations);
    EXPECT_EQ(data.size(), SaveFile::kOverhead + 2) << "the document is {}";
}

TEST_F(SaveFileTest, WrongPasswordIsItsOwnError) {
    const std::filesystem::path path = SavedSample();
    try {
        SaveFile::Open(path, {"another-account", 1000});
        FAIL() << "opened with a wrong password";
    } catch (const SaveFileWrongPassword& e) {
        EXPECT_EQ(e.Path(), path);
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
}

TEST_F(SaveFileTest, MissingFileIsItsOwnError) {
    const std::filesystem::path path = folder_ / "none.gdb";
    EXPECT_FALSE(SaveFile::Exists(path));
    try {
        SaveFile::Open(path, kSettings);
        FAIL() << "opened a missing file";
    } catch (const SaveFileMissing& e) {
        EXPECT_NE(std::string(e.what()).find("none.gdb"), std::string::npos) << e.what();
    }
    SaveFile created = SaveFile::OpenOrCreate(path, kSettings);
    EXPECT_TRUE(created.Document().empty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SaveFileTest, OpenOrCreateOpensAnExistingFileAndPassesOnItsErrors) {
    const std::filesystem::path path = SavedSample();
    EXPECT_EQ(SaveFile::OpenOrCreate(path, kSettings).Get("UserDataModel"), json({{"Level", 7}}));
    // The error must come through. Falling back to an empty document would let the next Save
    // overwrite a file that is still good.
    EXPECT_THROW(SaveFile::OpenOrCreate(path, {"wrong", 1000}), SaveFileWrongPassword);
}

TEST_F(SaveFileTest, EveryTruncationIsDamage) {
    const std::filesystem::path path = SavedSample();
    const Bytes whole = ReadAll(path);
    // The lengths run from an empty file to one byte short, so the cut falls once at each position
    // of the header, ciphertext and tag.
    for (size_t length = 0; length < whole.size(); ++length) {
        WriteRaw(path, ByteView(whole).first(length));
        EXPECT_THROW(SaveFile::Open(path, kSettings), SaveFileDamaged) << "truncated to " << length;
    }
    Bytes longer = whole;
    longer.push_back(0);
    WriteRaw(path, longer);
    EXPECT_THROW(SaveFile::Open(path, kSettings), SaveFileDamaged) << "a byte appended";
}

TEST_F(SaveFileTest, EveryFlippedByteIsFound) {
    const std::filesystem::path path = SavedSample();
    const Bytes whole = ReadAll(path);
    for (size_t offset = 0; offset < whole.size(); ++offset) {
        Bytes altered = whole;
        altered[offset] ^= 0x01;
        WriteRaw(path, altered);
        // Offsets 8 to 43 hold the iteration count, salt and check, and there either error passes:
        // a flip at offset 11 turns 1000 into 16,778,216 iterations, which may be refused as
        // damage or end in a failed check. At other offsets it must be damage.
        try {
            SaveFile::Open(path, kSettings);
            ADD_FAILURE() << "opened with byte " << offset << " flipped";
        } catch (const SaveFileDamaged&) {
        } catch (const SaveFileWrongPassword&) {
            // Salt, iteration count and password check are key fields: they change the derived key.
            EXPECT_TRUE((offset >= 8 && offset < 44)) << "offset " << offset;
        }
    }
}

TEST_F(SaveFileTest, ContentThatIsNotAnObjectIsItsOwnError) {
    const std::filesystem::path path = folder_ / "array.gdb";
    // These files carry a valid check and tag, so Open gets as far as the JSON. Valid JSON of
    // another type, cut JSON and empty content must end in the same error.
    for (std::string_view content : {"[1,2]", "\"text\"", "null", "{\"cut\":", ""}) {
        WriteRaw(path, BuildFile(kSettings.password, 1000, content));
        EXPECT_THROW(SaveFile::Open(path, kSettings), SaveFileNotObject) << content;
    }
}

TEST_F(SaveFileTest, RelativePathsLieInTheWritableFolder) {
    Paths::SetWritableFolder(folder_.Path());
    SaveFile file = SaveFile::Create("A_SettingsDataModel.gdb", kSettings);
    EXPECT_EQ(file.Path(), folder_ / "A_SettingsDataModel.gdb");
    file.Save();
    EXPECT_TRUE(SaveFile::Exists("A_SettingsDataModel.gdb"));
    EXPECT_NO_THROW(SaveFile::Open("A_SettingsDataModel.gdb", kSettings));
}

TEST_F(SaveFileTest, SaveCreatesTheFolderAndLeavesNoTemporaryFile) {
    const std::filesystem::path path = folder_ / "account" / "deeper" / "save.gdb";
    SaveFile file = SaveFile::Create(path, kSettings);
    file.Save();
    EXPECT_TRUE(std::filesystem::exists(path));
    // The count is needed because the loop's own check would also pass on an empty folder.
    size_t entries = 0;
    for (auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
        ++entries;
        EXPECT_EQ(entry.path().filename(), "save.gdb");
    }
    EXPECT_EQ(entries, 1u);
}

TEST_F(SaveFileTest, FileSystemFailuresAreIoErrors) {
    // Something does exist at this path, so the error must not be the one for a missing file.
    std::filesystem::create_directories(folder_ / "folder.gdb");
    EXPECT_THROW(SaveFile::Open(folder_ / "folder.gdb", kSettings), SaveFileIoError);

    // A plain file stands where the parent folder should be, so the folder can't be made. Create
    // doesn't touch the disk, which leaves Save to fail.
    WriteRaw(folder_ / "plain", AsBytes("a file, not a folder"));
    SaveFile file = SaveFile::Create(folder_ / "plain" / "save.gdb", kSettings);
    EXPECT_THROW(file.Save(), SaveFileIoError);
}

TEST_F(SaveFileTest, InvalidUtf8IsRefusedAtSave) {
    SaveFile file = SaveFile::Create(folder_ / "utf8.gdb", kSettings);
    // The JSON library stores the string unchecked and throws when it serializes. Save must turn
    // that into its own error, and must serialize before it creates the file.
    file.Set("bad", std::string("\xff\xfe"));
    EXPECT_THROW(file.Save(), SaveFileError);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "utf8.gdb"));
}

}  // namespace
}  // namespace engine::platform
