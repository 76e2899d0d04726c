// The catalogue document, its refusals, content paths and bundle names.
#include <gtest/gtest.h>

#include "content/asset_bundle_utility.h"
#include "content/version_config.h"
#include "content_test_support.h"

namespace {

using Tolmar::ABM::AssetBundleInfo;
using Tolmar::ABM::AssetBundleStoreType;
using Tolmar::ABM::AssetBundleUtility;
using Tolmar::ABM::CatalogueError;
using Tolmar::ABM::VersionConfig;

// Thirty-two hexadecimal digits, the shape the parser demands, so catalogues built with it get
// past the digest check and reach the rule a case is about.
constexpr const char* kMd5 = "0123456789abcdef0123456789abcdef";

// Extra members go after the valid ones, so repeating a name makes a duplicate JSON key. The
// unknown-type case relies on the later value winning: it adds "_type":3 after "_type":1 and
// expects the error to name 3.
std::string Bundle(const std::string& members) {
    return R"({"Dependency":[],"Encrypted":false,"MD5":")" + std::string(kMd5) +
           R"(","Name":"ui/main","Size":10,"_type":1)" + (members.empty() ? "" : "," + members) + "}";
}

// The folder is a parameter so that a case can give a bad one while the bundles stay valid.
std::string Catalogue(const std::string& bundles, const std::string& relative = "bundles") {
    return R"({"VersionNum":3,"BundleRelativePath":")" + relative + R"(","Bundles":[)" + bundles + "]}";
}

VersionConfig Parse(std::string_view text) { return VersionConfig::ParseJson(engine::platform::AsBytes(text)); }

TEST(VersionConfig, ReadsThePackedCatalogueAndWritesItBackByteForByte) {
    test::ContentTree tree;
    // The 5 is written to content.json as the version number and has to come back out of the
    // packed catalogue below.
    contenttest::WriteStandardContent(tree, 5);
    ASSERT_EQ(tree.Pack().exitCode, 0) << tree.Errors();
    const std::string text = test::ReadAll(tree.CatalogueFile());

    VersionConfig catalogue = Parse(text);
    EXPECT_EQ(catalogue.VersionNum, 5);
    EXPECT_EQ(catalogue.BundleRelativePath, "bundles");
    const auto& main = contenttest::EntryOf(catalogue, "ui/main");
    // Nobody lists this dependency by hand: the content only has MainLayer use the template
    // "@ui/common/Button", and the pack step turns that into an entry.
    EXPECT_EQ(main.Dependency, std::vector<std::string>{"ui/common"});
    EXPECT_EQ(main.Type(), AssetBundleStoreType::Local);
    EXPECT_TRUE(contenttest::EntryOf(catalogue, "config/tables").Encrypted);
    EXPECT_EQ(contenttest::EntryOf(catalogue, "levels/extra").Type(), AssetBundleStoreType::Remote);
    // Equality of the whole text ties ToJson to the packer's member order and spacing, so changing
    // the layout on one side alone breaks this.
    EXPECT_EQ(catalogue.ToJson(), text);
}

TEST(VersionConfig, NullDependencyReadsAsNone) {
    // 4294967295 is the largest value an unsigned 32-bit size can hold; the refusal cases below
    // use the next number, 4294967296.
    VersionConfig catalogue = Parse(Catalogue(R"({"Dependency":null,"Encrypted":true,"MD5":")" + std::string(kMd5) +
                                              R"(","Name":"a","Size":4294967295,"_type":2})"));
    ASSERT_EQ(catalogue.Bundles.size(), 1u);
    EXPECT_TRUE(catalogue.Bundles[0].Dependency.empty());
    EXPECT_EQ(catalogue.Bundles[0].Size, 4294967295u);
    // Null is written back as an empty array, so a catalogue with a null dependency list does not
    // come back byte for byte.
    EXPECT_NE(catalogue.ToJson().find(R"("Dependency":[])"), std::string::npos);
}

struct BadCatalogue {
    // Becomes the suffix of the generated test's name, so it must be unique in the list and made
    // of letters, digits or underscores.
    const char* name;
    std::string text;
    std::string message;  // a part the error must contain
};

class BadCatalogueTest : public testing::TestWithParam<BadCatalogue> {};

TEST_P(BadCatalogueTest, IsRefusedNamingTheProblem) {
    try {
        Parse(GetParam().text);
        // Reached only when nothing was thrown. An exception of another type is not caught below
        // and fails the test too, so a refusal has to be a CatalogueError.
        FAIL() << "accepted";
    } catch (const CatalogueError& error) {
        // Only a part is compared, so a case can pin the words that matter, and the full message
        // is printed when they are absent.
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
    }
}

// The name is pasted into the JSON unescaped, so the caller must escape it. The backslash case
// writes "ui\\\\main" in C++, which is ui\\main in the JSON and ui\main once parsed.
std::string Named(const std::string& name) {
    return R"({"Dependency":[],"Encrypted":false,"MD5":")" + std::string(kMd5) + R"(","Name":")" + name +
           R"(","Size":1,"_type":1})";
}

// Builds an entry with exactly one dependency, enough for a self-reference or, with several
// entries, a longer cycle. Both names are pasted in unescaped, as in Named.
std::string Depending(const std::string& name, const std::string& dependency) {
    return R"({"Dependency":[")" + dependency + R"("],"Encrypted":false,"MD5":")" + std::string(kMd5) +
           R"(","Name":")" + name + R"(","Size":1,"_type":1})";
}

// Some entries break two rules: they carry the digest "x" yet expect a complaint about a lacking
// "Dependency", a textual "Encrypted" or a bad "Size". They pass only while those checks come
// before the one on the digest's shape. An entry without a name is identified by its index, as in
// "bundle 0", and later problems by the bundle's name. Names, dependencies and the bundle folder
// are each tested with paths that climb out through "..".
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCatalogueTest,
    testing::Values(
        BadCatalogue{"NotJson", "{\"VersionNum\": 3,", "not JSON"},
        BadCatalogue{"NotAnObject", "[1, 2]", "not a JSON object"},
        BadCatalogue{"NoVersion", R"({"BundleRelativePath":"b","Bundles":[]})", "lacks \"VersionNum\""},
        BadCatalogue{"NoBundles", R"({"VersionNum":1,"BundleRelativePath":"b"})", "lacks \"Bundles\""},
        BadCatalogue{"NoFolder", R"({"VersionNum":1,"Bundles":[]})", "lacks \"BundleRelativePath\""},
        BadCatalogue{"VersionText", R"({"VersionNum":"3","BundleRelativePath":"b","Bundles":[]})", "is not an integer"},
        BadCatalogue{"BundlesObject", R"({"VersionNum":3,"BundleRelativePath":"b","Bundles":{}})", "is not an array"},
        BadCatalogue{"BundleNotObject", Catalogue("7"), "bundle 0 is not an object"},
        BadCatalogue{"NoName", Catalogue(R"({"Dependency":[],"Encrypted":false,"MD5":"x","Size":1,"_type":1})"),
                     "bundle 0 lacks \"Name\""},
        BadCatalogue{"NoMd5", Catalogue(R"({"Dependency":[],"Encrypted":false,"Name":"a","Size":1,"_type":1})"),
                     "bundle \"a\" lacks \"MD5\""},
        BadCatalogue{"NoDependency", Catalogue(R"({"Encrypted":false,"MD5":"x","Name":"a","Size":1,"_type":1})"),
                     "bundle \"a\" lacks \"Dependency\""},
        BadCatalogue{"EncryptedText",
                     Catalogue(R"({"Dependency":[],"Encrypted":"no","MD5":"x","Name":"a","Size":1,"_type":1})"),
                     "\"Encrypted\" is not true or false"},
        BadCatalogue{"NegativeSize",
                     Catalogue(R"({"Dependency":[],"Encrypted":false,"MD5":"x","Name":"a","Size":-1,"_type":1})"),
                     "\"Size\" is out of range"},
        BadCatalogue{
            "HugeSize",
            Catalogue(R"({"Dependency":[],"Encrypted":false,"MD5":"x","Name":"a","Size":4294967296,"_type":1})"),
            "\"Size\" is out of range"},
        BadCatalogue{"UnknownType", Catalogue(Bundle(R"("_type":3)")), "\"_type\" is 3, not 1 or 2"},
        BadCatalogue{
            "Md5NotHexadecimal",
            Catalogue(
                R"({"Dependency":[],"Encrypted":false,"MD5":"0123456789ABCDEF0123456789ABCDEG","Name":"a","Size":1,"_type":1})"),
            "bundle \"a\": \"MD5\" is not 32 hexadecimal digits"},
        BadCatalogue{
            "Md5OfThirtyThreeDigits",
            Catalogue(
                R"({"Dependency":[],"Encrypted":false,"MD5":"0123456789abcdef0123456789abcdef0","Name":"a","Size":1,"_type":1})"),
            "\"MD5\" is not 32 hexadecimal digits"},
        BadCatalogue{
            "Md5Path",
            Catalogue(
                R"({"Dependency":[],"Encrypted":false,"MD5":"../../../etc/passwd","Name":"a","Size":1,"_type":1})"),
            "\"MD5\" is not 32"},
        BadCatalogue{"DotDotName", Catalogue(Named("../outside")), "bundle name \"../outside\": the name leaves"},
        BadCatalogue{"DotDotInside", Catalogue(Named("ui/../../x")), "bundle name \"ui/../../x\""},
        BadCatalogue{"AbsoluteName", Catalogue(Named("/etc/x")),
                     "bundle name \"/etc/x\": the name is an absolute path"},
        BadCatalogue{"Backslash", Catalogue(Named("ui\\\\main")), "the name holds a backslash"},
        BadCatalogue{"EmptyPart", Catalogue(Named("ui//main")), "bundle name \"ui//main\": the name has an empty part"},
        BadCatalogue{"TrailingSlash", Catalogue(Named("ui/")), "the name has an empty part"},
        BadCatalogue{"EmptyName", Catalogue(Named("")), "the name is empty"},
        BadCatalogue{"DotPart", Catalogue(Named("./ui")), "the name has a \".\" part"},
        BadCatalogue{"DriveLetter", Catalogue(Named("C:evil")), "the name starts with a drive letter"},
        BadCatalogue{"EscapingDependency", Catalogue(Depending("ui/main", "../../evil")),
                     "dependency of bundle \"ui/main\", \"../../evil\""},
        BadCatalogue{"AbsoluteDependency", Catalogue(Depending("ui/main", "/tmp/evil")), "\"/tmp/evil\""},
        BadCatalogue{"EscapingFolder", Catalogue(Named("a"), "../../out"), "bundle folder \"../../out\""},
        BadCatalogue{"DuplicateName", Catalogue(Named("a") + "," + Named("a")), "bundle \"a\" is listed twice"},
        BadCatalogue{"SelfDependency", Catalogue(Depending("a", "a")), "dependency cycle \"a\" -> \"a\""},
        BadCatalogue{"Cycle", Catalogue(Depending("a", "b") + "," + Depending("b", "c") + "," + Depending("c", "a")),
                     "dependency cycle"}),
    [](const testing::TestParamInfo<BadCatalogue>& info) { return std::string(info.param.name); });

// Another tool may write its digests in upper case or mixed: the catalogue keeps them as written.
TEST(VersionConfig, DigestsInEitherLetterCaseAreAccepted) {
    const VersionConfig config = Parse(Catalogue(
        R"({"Dependency":[],"Encrypted":false,"MD5":"0123456789ABCDEF0123456789abcdef","Name":"a","Size":1,"_type":1})"));
    ASSERT_EQ(config.Bundles.size(), 1u);
    // The spelling must survive because GetUpdatedBundleName builds a name from the digest, and
    // changing its case would change that name.
    EXPECT_EQ(config.Bundles[0].MD5, "0123456789ABCDEF0123456789abcdef");
}

TEST(VersionConfig, MissingDependenciesAreNotTheCataloguesProblem) {
    // Reported when the bundle is opened; a catalogue may list a bundle that a later update adds.
    EXPECT_NO_THROW(Parse(Catalogue(Depending("a", "not/listed"))));
}

TEST(AssetBundleInfo, UpdatedNameIsNameUnderscoreDigest) {
    AssetBundleInfo info;
    info.Name = "ui/main";
    info.MD5 = "d";
    // The digest is appended to the full name, so the folders stay and only the last part changes.
    // The one-letter digest shows that this method does not check the shape; parsing does that.
    EXPECT_EQ(info.GetUpdatedBundleName(), "ui/main_d");
    info.Name = "solo";
    EXPECT_EQ(info.GetUpdatedBundleName(), "solo_d");
    info.Name = "a/b/c";
    EXPECT_EQ(info.GetUpdatedBundleName(), "a/b/c_d");
}

TEST(AssetBundleInfo, EncryptMd5IsLowerCaseHex) {
    // No bytes at all is valid input with a digest of its own, not an error.
    EXPECT_EQ(AssetBundleInfo::EncryptMD5({}), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(AssetBundleInfo::EncryptMD5(engine::platform::AsBytes("abc")), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(AssetBundleInfo, TypeIsTheStoredNumber) {
    AssetBundleInfo info;
    info.SetType(AssetBundleStoreType::Remote);
    // The enumerator's value is the number the catalogue stores under "_type", so renumbering the
    // enumeration would change the meaning of existing catalogues.
    EXPECT_EQ(info._type, 2);
    EXPECT_EQ(info.Type(), AssetBundleStoreType::Remote);
}

// The expected bundle and asset are compared for failing paths too, where both must be empty.
struct SplitCase {
    const char* path;
    bool ok;
    const char* bundle;
    const char* asset;
};

// An empty asset is allowed but an empty bundle is not: "ui/main/" splits into "ui/main" and "",
// while "/leading" has its last slash at index 0, leaves nothing before it and is refused.
TEST(AssetBundleUtility, TrySplitPathSplitsAtTheLastSlash) {
    const SplitCase cases[] = {
        {"config/tables/LevelConfig", true, "config/tables", "LevelConfig"},
        {"ui/loading/StartLoading", true, "ui/loading", "StartLoading"},
        {"a/b", true, "a", "b"},
        {"ui/main/", true, "ui/main", ""},
        {"noslash", false, "", ""},
        {"/leading", false, "", ""},
        {"", false, "", ""},
    };
    for (const SplitCase& c : cases) {
        // Both start with text, so a failing call has to clear them; leaving them untouched would
        // show up as "old".
        std::string bundle = "old", asset = "old";
        EXPECT_EQ(AssetBundleUtility::TrySplitPath(c.path, bundle, asset), c.ok) << c.path;
        EXPECT_EQ(bundle, c.bundle) << c.path;
        EXPECT_EQ(asset, c.asset) << c.path;
    }
}

TEST(AssetBundleUtility, SplitPathRaisesForAnUnsplittablePath) {
    EXPECT_EQ(AssetBundleUtility::SplitPath("ui/main/MainLayer"),
              std::make_pair(std::string("ui/main"), std::string("MainLayer")));
    try {
        // The same kind of path for which TrySplitPath returns false raises std::invalid_argument
        // here, with the path in the message.
        AssetBundleUtility::SplitPath("MainLayer");
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Invalid path: MainLayer");
    }
}

}  // namespace
