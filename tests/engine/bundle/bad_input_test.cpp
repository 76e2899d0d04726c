// Bundles are data from outside the program: every kind of damage must end in a BundleError that says what
// and where, never in a crash or a file outside the archive.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/bundle/archive_path.h"
#include "engine/bundle/bundle_error.h"
#include "engine/bundle/bundle_test_support.h"

namespace {

using engine::AssetBundle;
using engine::BundleError;

// The smallest useful manifest: one text asset whose file is a.txt. An archive built with it needs
// an entry of that name to open, and the EntryMissing case leaves the entry out on purpose.
constexpr const char* kTextManifest =
    R"({"format": 1, "bundle": "t/x", "assets": [{"name": "A", "type": "text", "file": "a.txt"}]})";

// Pastes the text straight into the assets array, so a caller may pass several objects separated
// by commas, as the sprite cases do.
std::string ManifestWith(const std::string& asset) {
    return R"({"format": 1, "bundle": "t/x", "assets": [)" + asset + "]}";
}

// A bundle that would open as it stands, for cases that damage it afterwards.
engine::platform::Bytes ValidBundle() { return test::HandMadeBundle(kTextManifest, {{"a.txt", "text"}}); }

// One kind of damage and the words its error must carry. The name becomes part of the test's name,
// so it must be unique and hold only letters and digits. The bytes come from a function so that
// each archive is built when its test runs, not while the test list is being set up.
struct BadCase {
    const char* name;
    std::function<engine::platform::Bytes()> bytes;
    std::vector<std::string> message;  // parts the error must contain
};

class BadBundleTest : public testing::TestWithParam<BadCase> {};

// Runs once for each BadCase. Every one of them must be refused while opening, before any asset is
// requested; another exception type would pass this handler and be reported by the framework as a
// failure.
TEST_P(BadBundleTest, IsRefusedWithAClearError) {
    const BadCase& c = GetParam();
    try {
        // The label stands in for a file path. Messages show it as the bundle's name until the
        // manifest has supplied the real one, which is why EntryMissing expects 't/x' instead.
        AssetBundle::LoadFromMemory(c.bytes(), "bad.bytes");
        FAIL() << "opened";
    } catch (const BundleError& error) {
        const std::string what = error.what();
        // Parts are searched for one by one, so the wording between them may change without
        // breaking the test.
        for (const std::string& part : c.message) EXPECT_NE(what.find(part), std::string::npos) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadBundleTest,
    testing::Values(
        BadCase{"Empty", [] { return engine::platform::Bytes{}; }, {"Bundle 'bad.bytes'", "empty"}},
        BadCase{"Truncated",
                [] {
                    // A ZIP archive keeps its directory at the end, so dropping the second half
                    // leaves nothing to find the entries with.
                    auto bytes = ValidBundle();
                    bytes.resize(bytes.size() / 2);
                    return bytes;
                },
                {"Bundle 'bad.bytes'", "not a bundle archive"}},
        BadCase{"Garbage",
                [] {
                    engine::platform::Bytes bytes(4096);
                    // A fixed formula in place of random numbers gives the same bytes on every
                    // run. The product is taken before the shift: i = 1 gives 7919 >> 3 = 989,
                    // stored as its low byte 221.
                    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7919 >> 3);
                    return bytes;
                },
                {"Bundle 'bad.bytes'", "not a bundle archive"}},
        BadCase{"NoManifest",
                [] {
                    // The false leaves manifest.json out altogether, so the empty manifest text is
                    // never written.
                    return test::HandMadeBundle("", {{"a.txt", "text"}}, false);
                },
                {"lacks manifest.json"}},
        BadCase{"ManifestNotJson",
                [] { return test::HandMadeBundle("{\n\"format\": 1,\n oops"); },
                {"manifest.json is not JSON (line 3)"}},
        BadCase{"ManifestNumberPastADouble",
                [] { return test::HandMadeBundle("{\n\"format\": 1e400,\n \"assets\": []}"); },
                {"Bundle 'bad.bytes'", "manifest.json is not JSON (line 2)", "number overflow"}},
        BadCase{"ManifestLacksAssets",
                [] { return test::HandMadeBundle(R"({"format": 1, "bundle": "t/x"})"); },
                {"lacks the member \"assets\""}},
        BadCase{"ManifestNewerFormat",
                [] { return test::HandMadeBundle(R"({"format": 9, "bundle": "t/x", "assets": []})"); },
                {"format 9"}},
        BadCase{"AssetLacksType",
                [] {
                    return test::HandMadeBundle(ManifestWith(R"({"name": "A", "file": "a.txt"})"), {{"a.txt", "x"}});
                },
                {"asset 'A'", "lacks the member \"type\""}},
        BadCase{"UnknownType",
                [] {
                    // The entry "a" is present, so the unknown type is the only thing left to
                    // complain about.
                    return test::HandMadeBundle(ManifestWith(R"({"name": "A", "type": "mesh", "file": "a"})"),
                                                {{"a", "x"}});
                },
                {"asset 'A'", "unknown type \"mesh\""}},
        BadCase{"EntryMissing",
                [] { return test::HandMadeBundle(kTextManifest); },
                {"Bundle 't/x', asset 'A'", "file 'a.txt' is not in the archive"}},
        BadCase{"SpriteOfUnknownTexture",
                [] {
                    // No texture called T is declared, and the reference must be found broken at
                    // open, without loading the sprite.
                    return test::HandMadeBundle(
                        ManifestWith(R"({"name": "S", "type": "sprite", "texture": "T", "rect": [0, 0, 1, 1]})"));
                },
                {"asset 'S'", "texture 'T'"}},
        BadCase{"SpriteBorderNegative",
                [] {
                    // T is declared this time, so the sprite's reference holds and its border is
                    // what fails. The archive has no t.png either, so the border has to be checked
                    // before missing files are reported.
                    return test::HandMadeBundle(ManifestWith(R"({"name": "T", "type": "texture", "file": "t.png"},
                        {"name": "S", "type": "sprite", "texture": "T", "rect": [0, 0, 1, 1], "border": [0, -1, 0, 0]})"));
                },
                {"asset 'S'", "\"border\" must hold four numbers, 0 or more"}},
        BadCase{"EntryEscapesWithDotDot",
                [] {
                    // The manifest and its a.txt are in order and nothing refers to the second
                    // entry. Its name alone must refuse the whole archive, as in the three cases
                    // that follow.
                    return test::HandMadeBundle(kTextManifest, {{"a.txt", "x"}, {"../evil.txt", "x"}});
                },
                {"archive entry '../evil.txt' is refused", "\"..\""}},
        BadCase{"EntryAbsolute",
                [] {
                    return test::HandMadeBundle(kTextManifest, {{"a.txt", "x"}, {"/etc/evil", "x"}});
                },
                {"archive entry '/etc/evil' is refused", "absolute"}},
        BadCase{"EntryBackslash",
                [] {
                    // The doubled backslash is C++ escaping: the entry name and the expected
                    // message each hold a single one.
                    return test::HandMadeBundle(kTextManifest, {{"a.txt", "x"}, {"sub\\evil.txt", "x"}});
                },
                {"archive entry 'sub\\evil.txt' is refused", "backslash"}},
        BadCase{"EntryEmptyPart",
                [] {
                    return test::HandMadeBundle(kTextManifest, {{"a.txt", "x"}, {"sub//evil.txt", "x"}});
                },
                {"archive entry 'sub//evil.txt' is refused", "empty part"}},
        BadCase{"ManifestPathEscapes",
                [] {
                    // Here the manifest's path is at fault, not an entry's name. It climbs one
                    // level above the root: x, back to the root, then out. The archive has no such
                    // entry, so expecting "is refused" also requires the path check to come before
                    // the lookup.
                    return test::HandMadeBundle(
                        ManifestWith(R"({"name": "A", "type": "text", "file": "x/../../a.txt"})"));
                },
                {"asset 'A'", "file 'x/../../a.txt' is refused"}},
        BadCase{"ManifestPathAbsolute",
                [] { return test::HandMadeBundle(ManifestWith(R"({"name": "A", "type": "text", "file": "/a.txt"})")); },
                {"asset 'A'", "file '/a.txt' is refused", "absolute"}}),
    [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST(BadBundle, PngThatDoesNotDecodeNamesBundleAndAsset) {
    auto bytes = test::HandMadeBundle(ManifestWith(R"({"name": "Bg", "type": "texture", "file": "Bg.png"})"),
                                      {{"Bg.png", "\x89PNG\r\n\x1a\n but then nothing of a PNG"}});
    // The bundle opens, since the PNG's contents are not examined until the texture is loaded. By
    // then the manifest has been read, so the error can name the bundle t/x.
    auto bundle = AssetBundle::LoadFromMemory(bytes);
    try {
        bundle->LoadAsset("Bg", engine::AssetType::Texture);
        FAIL() << "decoded";
    } catch (const BundleError& error) {
        EXPECT_EQ(error.Bundle(), "t/x");
        EXPECT_EQ(error.Asset(), "Bg");
        EXPECT_NE(std::string(error.what()).find("the PNG 'Bg.png' does not decode"), std::string::npos)
            << error.what();
    }
}

// The explicit length of 29 is needed because the data holds zero bytes that would end a C string:
// 8 of signature, 4 of chunk length, 4 of "IHDR" and 13 of header. Each side is 00 01 86 a0, which
// is 100000, so the RGBA pixels would take 40 GB.
TEST(BadBundle, ForgedHugePngIsRefusedBeforeDecoding) {
    // A valid signature and IHDR claiming 100000 x 100000 pixels.
    std::string png("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x01\x86\xa0\x00\x01\x86\xa0\x08\x06\x00\x00\x00", 29);
    auto bundle = AssetBundle::LoadFromMemory(test::HandMadeBundle(
        ManifestWith(R"({"name": "Bg", "type": "texture", "file": "Bg.png"})"), {{"Bg.png", png}}));
    EXPECT_THROW(bundle->LoadAsset("Bg", engine::AssetType::Texture), BundleError);
}

TEST(BadBundle, DamagedEntryIsCaughtByItsChecksum) {
    // The entry is stored uncompressed, so its bytes can be found and changed in place.
    const std::string needle = "QZXWVUTSRQPO";
    auto bytes = test::HandMadeBundle(kTextManifest, {{"a.txt", needle}});
    // The needle occurs nowhere else in the archive, so the search lands in the entry's data and
    // not in its name or the manifest.
    auto at = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
    ASSERT_NE(at, bytes.end());
    *at = 'T';
    // Opening still succeeds with the changed byte: the checksum is compared when the entry is
    // read, so the error comes from LoadAsset.
    auto bundle = AssetBundle::LoadFromMemory(bytes);
    try {
        bundle->LoadAsset("A");
        FAIL() << "read a damaged entry";
    } catch (const BundleError& error) {
        EXPECT_EQ(error.Asset(), "A");
        EXPECT_NE(std::string(error.what()).find("is damaged"), std::string::npos) << error.what();
    }
}

TEST(BadBundle, AudioAndFontBytesMustMatchTheirFormat) {
    // Both files are present and their declared formats are known, so opening passes. The mismatch
    // lies between the contents and the declared format: Ogg's signature under "wav", and plain
    // text under "ttf".
    auto bundle = AssetBundle::LoadFromMemory(
        test::HandMadeBundle(ManifestWith(R"({"name": "A", "type": "audio", "file": "a.wav", "format": "wav"},
                        {"name": "F", "type": "font", "file": "f.ttf", "format": "ttf"})"),
                             {{"a.wav", "OggS not a wave"}, {"f.ttf", "hello"}}));
    EXPECT_THROW(bundle->LoadAsset("A"), BundleError);
    EXPECT_THROW(bundle->LoadAsset("F"), BundleError);
}

// The rectangle starts at (2, 2) and is 4 x 4, so it ends at 6 in a texture 4 wide and high. This
// manifest does not state the texture's size, so the sprite is refused when loaded and not at
// open.
TEST(BadBundle, SpriteOutsideItsTextureIsRefused) {
    auto png = test::MakePng(4, 4, [](int, int) { return test::kRed; });
    auto bundle = AssetBundle::LoadFromMemory(
        test::HandMadeBundle(ManifestWith(R"({"name": "T", "type": "texture", "file": "t.png"},
                        {"name": "S", "type": "sprite", "texture": "T", "rect": [2, 2, 4, 4]})"),
                             {{"t.png", engine::platform::ToString(png)}}));
    EXPECT_THROW(bundle->LoadAsset("S", engine::AssetType::Sprite), BundleError);
}

// The result converts to true when there is a problem. The second argument allows a trailing
// slash, as directory entries have: "dir/" passes with it, while "a/" is refused without it.
TEST(ArchivePath, AcceptsPlainRelativePathsOnly) {
    EXPECT_FALSE(engine::ArchivePathProblem("a.txt"));
    EXPECT_FALSE(engine::ArchivePathProblem("atlas/Items.png"));
    EXPECT_FALSE(engine::ArchivePathProblem("dir/", true));
    for (const char* bad : {"", "/a", "a/../b", "..", "./a", "a\\b", "a//b", "a/", "C:/a", "a/."}) {
        EXPECT_TRUE(engine::ArchivePathProblem(bad)) << bad;
    }
}

}  // namespace
