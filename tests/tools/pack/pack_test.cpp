/*
 * Packs small source trees in temporary folders and checks the catalogue, the bundle files, the
 * server tree and the error lines that come out. Most tests lay out the same three bundles, change
 * a file or a setting, pack, and read the result back through the catalogue or the engine's own
 * bundle loader. Each test has its own tree, but repeated packs within a test share its output,
 * which the rebuild tests rely on. Content checks are registered for the whole process, so a test
 * that adds one must remove it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/bundle/asset_bundle.h"
#include "engine/bundle/xxtea_framing.h"
#include "engine/platform/crypto.h"
#include "pack/command_line.h"
#include "pack/content_checks.h"
#include "tools/pack/content_fixture.h"

namespace {

using nlohmann::ordered_json;
namespace fs = std::filesystem;

// Three bundles: ui/main depends on ui/common through its template; config/tables has no references.
void WriteContent(test::ContentTree& tree) {
    tree.Write("bundles/ui/common/Button.template.json", R"({"name": "Button"})");
    tree.Write("bundles/ui/common/Icon.png", test::MakeDiscPng(16, 0xFF8800FFu));
    // Two references into ui/common must end up as one dependency. The "@me" is the text of a
    // label, so it must pass as plain text although it starts like a reference.
    tree.Write("bundles/ui/main/MainLayer.template.json",
               "{\n  \"name\": \"MainLayer\",\n  \"children\": [\n    {\"template\": \"@ui/common/Button\"},\n"
               "    {\"components\": [{\"type\": \"Image\", \"sprite\": \"@ui/common/Icon\"}]},\n"
               "    {\"components\": [{\"type\": \"Text\", \"text\": \"@me\"}]}\n  ]\n}\n");
    // The enciphering test reads this exact text back from the packed bundle, so the two must
    // change together.
    tree.Write("bundles/config/tables/Notes.csv", "id,scene\n1,level1\n");
}

// A missing catalogue reads as empty text, which makes the parser throw. Tests therefore assert
// that the pack succeeded before they call this.
ordered_json Catalogue(const test::ContentTree& tree) {
    return ordered_json::parse(test::ReadAll(tree.CatalogueFile()));
}

// Returns JSON null for a bundle that isn't listed; the test of a removed bundle relies on that.
ordered_json EntryOf(const ordered_json& catalogue, const std::string& name) {
    for (const auto& entry : catalogue["Bundles"]) {
        if (entry["Name"] == name) return entry;
    }
    return nullptr;
}

// An ordered_json keeps members in the order of the file, where the plain json type would sort
// them, so comparing these keys checks the order as well.
std::vector<std::string> Keys(const ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

TEST(Pack, WritesTheCatalogueWithItsMembersInOrder) {
    test::ContentTree tree;
    WriteContent(tree);
    // The relative path replaces the usual "bundles" folder, which is why the files are looked up
    // under "ab" here and not with BundleFile.
    tree.Write("content.json", R"({"versionNum": 7, "bundleRelativePath": "ab"})");
    auto result = tree.Pack();
    ASSERT_EQ(result.exitCode, 0) << tree.Errors();

    const std::string text = test::ReadAll(tree.CatalogueFile());
    EXPECT_EQ(text.find('\n'), std::string::npos);  // no indentation
    auto catalogue = ordered_json::parse(text);
    EXPECT_EQ(Keys(catalogue), (std::vector<std::string>{"VersionNum", "BundleRelativePath", "Bundles"}));
    EXPECT_EQ(catalogue["VersionNum"], 7);
    EXPECT_EQ(catalogue["BundleRelativePath"], "ab");
    std::vector<std::string> names;
    for (const auto& entry : catalogue["Bundles"]) {
        names.push_back(entry["Name"]);
        EXPECT_EQ(Keys(entry), (std::vector<std::string>{"Dependency", "Encrypted", "MD5", "Name", "Size", "_type"}));
        const fs::path file = tree.Out() / "ab" / (entry["Name"].get<std::string>() + ".bytes");
        // Must stop the test here, because fs::file_size below throws for a file that doesn't
        // exist.
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_EQ(entry["MD5"], engine::platform::Md5HexOfFile(file));
        EXPECT_EQ(entry["Size"], fs::file_size(file));
        EXPECT_EQ(entry["Encrypted"], false);
        EXPECT_EQ(entry["_type"], 1);
    }
    // The entries come sorted by name, which keeps the catalogue's text the same from one build to
    // the next.
    EXPECT_EQ(names, (std::vector<std::string>{"config/tables", "ui/common", "ui/main"}));
    EXPECT_EQ(EntryOf(catalogue, "ui/main")["Dependency"], ordered_json::array({"ui/common"}));
    // No dependencies is an empty array, never null.
    EXPECT_EQ(EntryOf(catalogue, "ui/common")["Dependency"], ordered_json::array());
}

// The steps build on each other: each pack starts from the output and the sources the previous one
// left. Moving or dropping a step changes which bundles the later ones should build.
TEST(Pack, RebuildsOnlyWhatChanged) {
    test::ContentTree tree;
    WriteContent(tree);
    auto first = tree.Pack();
    ASSERT_EQ(first.exitCode, 0) << tree.Errors();
    EXPECT_EQ(first.built.size(), 3u);
    const auto md5Before = EntryOf(Catalogue(tree), "ui/main")["MD5"];

    // Nothing was touched since the first pack, so the three bundles move from the built list to
    // the unchanged one.
    auto second = tree.Pack();
    EXPECT_TRUE(second.built.empty());
    EXPECT_EQ(second.unchanged.size(), 3u);

    // The new template refers to nothing, so ui/main must lose its dependency on ui/common as well
    // as change its content.
    tree.Write("bundles/ui/main/MainLayer.template.json", R"({"name": "MainLayer", "active": false})");
    auto third = tree.Pack();
    ASSERT_EQ(third.exitCode, 0) << tree.Errors();
    EXPECT_EQ(third.built, (std::vector<std::string>{"ui/main"}));
    auto entry = EntryOf(Catalogue(tree), "ui/main");
    EXPECT_NE(entry["MD5"], md5Before);
    EXPECT_EQ(entry["MD5"], engine::platform::Md5HexOfFile(tree.BundleFile("ui/main")));
    EXPECT_EQ(entry["Dependency"], ordered_json::array());  // the reference is gone

    // An edit that keeps the file's size is still seen, however soon it follows the build.
    tree.Write("bundles/ui/common/Button.template.json", R"({"name": "Buttom"})");
    // "Buttom" is as long as "Button", so the size gives no hint of the edit. ui/main no longer
    // refers to ui/common at this point, and ui/common is the one bundle to build.
    EXPECT_EQ(tree.Pack().built, (std::vector<std::string>{"ui/common"}));
    // A file whose time changed but whose content did not builds nothing: the bundle would be the same bytes.
    const fs::path csv = tree.Src() / "bundles/config/tables/Notes.csv";
    // Moving the time an hour ahead makes sure it differs from the recorded one, even on a file
    // system with coarse times.
    fs::last_write_time(csv, fs::last_write_time(csv) + std::chrono::hours(1));
    EXPECT_TRUE(tree.Pack().built.empty());

    // A lost output is made again; so is a bundle whose settings change.
    fs::remove(tree.BundleFile("config/tables"));
    EXPECT_EQ(tree.Pack().built, (std::vector<std::string>{"config/tables"}));
    // There was no content.json until now. Its settings touch config/tables alone, so the two
    // other bundles must stay as they are.
    tree.Write("content.json", R"({"password": "p", "encrypted": ["config/tables"]})");
    EXPECT_EQ(tree.Pack().built, (std::vector<std::string>{"config/tables"}));
}

TEST(Pack, SameSourcesGiveTheSameBytes) {
    test::ContentTree tree;
    WriteContent(tree);
    ASSERT_EQ(tree.Pack().exitCode, 0) << tree.Errors();
    const std::string before = test::ReadAll(tree.CatalogueFile());
    // Without the old output the second pack can't reuse a bundle and has to make each one again.
    fs::remove_all(tree.Out());
    ASSERT_EQ(tree.Pack().exitCode, 0) << tree.Errors();
    // The catalogue holds the MD5 of each bundle file, so equal catalogues also mean equal
    // bundles.
    EXPECT_EQ(test::ReadAll(tree.CatalogueFile()), before);
}

TEST(Pack, RemovedBundleLeavesThePackage) {
    test::ContentTree tree;
    WriteContent(tree);
    ASSERT_EQ(tree.Pack().exitCode, 0);
    // The sources go but the built file from the first pack is still in the output. The next pack
    // has to delete that file and also drop the catalogue entry.
    fs::remove_all(tree.Src() / "bundles" / "config");
    ASSERT_EQ(tree.Pack().exitCode, 0) << tree.Errors();
    EXPECT_FALSE(fs::exists(tree.BundleFile("config/tables")));
    EXPECT_TRUE(EntryOf(Catalogue(tree), "config/tables").is_null());
}

TEST(Pack, EnciphersTheMarkedBundles) {
    test::ContentTree tree;
    WriteContent(tree);
    // The "*" pattern marks config/tables by its folder and leaves the two ui bundles plain.
    tree.Write("content.json", R"({"password": "content-key", "encrypted": ["config/*"]})");
    ASSERT_EQ(tree.Pack().exitCode, 0) << tree.Errors();
    auto entry = EntryOf(Catalogue(tree), "config/tables");
    EXPECT_EQ(entry["Encrypted"], true);
    EXPECT_EQ(EntryOf(Catalogue(tree), "ui/main")["Encrypted"], false);
    // MD5 and Size describe the file as stored, enciphered.
    const fs::path file = tree.BundleFile("config/tables");
    EXPECT_EQ(entry["MD5"], engine::platform::Md5HexOfFile(file));
    EXPECT_EQ(entry["Size"], fs::file_size(file));

    const std::string stored = test::ReadAll(file);
    // Deciphering uses the password from content.json. The result may be empty, so it is asserted
    // before the bytes are moved into the bundle.
    auto plain = engine::XxteaDecipherFramed({stored.begin(), stored.end()}, "content-key");
    ASSERT_TRUE(plain);
    auto bundle = engine::AssetBundle::LoadFromMemory(std::move(*plain));
    EXPECT_EQ(bundle->LoadAsset<engine::TextAsset>("Notes")->Text(), "id,scene\n1,level1\n");
}

TEST(Pack, SpriteBordersReachTheLoadedSprites) {
    test::ContentTree tree;
    tree.Write("bundles/ui/x/Panel.png", test::MakeDiscPng(32, 0xFF8800FFu));
    // The fraction in 7.5 shows that borders are not cut to whole numbers on the way. Icon has no
    // settings file and must come back with the default border.
    tree.Write("bundles/ui/x/Panel.sprite.json", R"({"border": [4, 5, 6, 7.5]})");
    tree.Write("bundles/ui/x/Icon.png", test::MakeDiscPng(8, 0xFF8800FFu));
    ASSERT_EQ(tree.Pack().exitCode, 0) << tree.Errors();
    auto bundle = engine::AssetBundle::LoadFromFile(tree.BundleFile("ui/x"));
    EXPECT_EQ(bundle->LoadAsset<engine::Sprite>("Panel")->Border(), (engine::SpriteBorder{4, 5, 6, 7.5f}));
    EXPECT_EQ(bundle->LoadAsset<engine::Sprite>("Icon")->Border(), engine::SpriteBorder{});
}

// A paged bundle's images share one texture: each sprite keeps its name, size, borders and its pixels exactly,
// and its edge repeats into the padding, so filtering at the edge reads the sprite's own colour.
TEST(Pack, PagedBundleImagesShareATextureAndKeepTheirPixels) {
    test::ContentTree tree;
    tree.Write("content.json", R"({"paged": ["ui/*"]})");
    // Each pixel gets its own colour, so a sprite that is shifted or turned on the page can't
    // match. Red is 8 times x and green 8 times y: pixel (29, 19) has 232 and 152, which still fit
    // a byte. Blue and alpha are constant.
    auto gradient = [](int x, int y) {
        return (static_cast<uint32_t>(x * 8) << 24) | (static_cast<uint32_t>(y * 8) << 16) | 0x40FFu;
    };
    tree.Write("bundles/ui/x/Panel.png", test::MakePng(30, 20, gradient));
    tree.Write("bundles/ui/x/Panel.sprite.json", R"({"border": [4, 5, 6, 7]})");
    tree.Write("bundles/ui/x/Icon.png", test::MakeDiscPng(8, 0xFF8800FFu));
    tree.Write("bundles/levels/x/Background.png", test::MakePng(12, 10, gradient));
    ASSERT_EQ(tree.Pack().exitCode, 0) << tree.Errors();

    auto bundle = engine::AssetBundle::LoadFromFile(tree.BundleFile("ui/x"));
    auto panel = bundle->LoadAsset<engine::Sprite>("Panel");
    auto icon = bundle->LoadAsset<engine::Sprite>("Icon");
    ASSERT_TRUE(panel && icon);
    // Compares the texture objects themselves: both sprites must hold the same one, not two equal
    // copies.
    EXPECT_EQ(panel->GetTexture(), icon->GetTexture());
    EXPECT_EQ(panel->GetTexture()->Name(), "UiPage0");
    EXPECT_EQ(panel->Border(), (engine::SpriteBorder{4, 5, 6, 7}));
    EXPECT_EQ(icon->Border(), engine::SpriteBorder{});
    // The image's own texture must not be in the bundle as well, or its pixels would be stored
    // twice.
    EXPECT_FALSE(bundle->LoadAsset<engine::Texture>("Panel"));

    const engine::Texture& page = *panel->GetTexture();
    const engine::Rect r = panel->TextureRect();
    ASSERT_EQ(r.width, 30);
    ASSERT_EQ(r.height, 20);
    // Reads a pixel of the page with red in the highest byte, the order MakePng takes, so the
    // result compares directly with the gradient. It doesn't check its range, so callers must stay
    // within the page.
    auto at = [&page](int x, int y) {
        const uint8_t* p = &page.Pixels()[(static_cast<size_t>(y) * page.Width() + x) * 4];
        return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
    };
    const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) ASSERT_EQ(at(x0 + x, y0 + y), gradient(x, y)) << x << "," << y;
    }
    // The edge repeated outward, corners included.
    for (int x = -1; x <= 30; ++x) {
        // Outside the sprite the nearest edge pixel is expected: x = -1 maps to 0 and x = 30 to
        // 29. As the loop runs one past both ends, the rows above and below include the corners.
        const int inside = std::clamp(x, 0, 29);
        EXPECT_EQ(at(x0 + x, y0 - 1), gradient(inside, 0)) << x;
        EXPECT_EQ(at(x0 + x, y0 + 20), gradient(inside, 19)) << x;
    }
    // One row stands for the left and right sides; the gradient makes its expected colours differ
    // from those of the neighbouring rows.
    EXPECT_EQ(at(x0 - 1, y0 + 7), gradient(0, 7));
    EXPECT_EQ(at(x0 + 30, y0 + 7), gradient(29, 7));

    // A bundle the setting does not name keeps a texture per image.
    auto level = engine::AssetBundle::LoadFromFile(tree.BundleFile("levels/x"));
    EXPECT_EQ(level->LoadAsset<engine::Sprite>("Background")->GetTexture()->Name(), "Background");
}

TEST(Pack, WritesTheServerTreeForRemoteBundles) {
    test::ContentTree tree;
    WriteContent(tree);
    // Only ui/common is remote, so the same build shows a bundle that goes to the server and
    // others that stay in the package.
    tree.Write("content.json", R"({"versionNum": 4, "remote": ["ui/common"]})");
    ASSERT_EQ(tree.Pack(false, true).exitCode, 0) << tree.Errors();

    auto entry = EntryOf(Catalogue(tree), "ui/common");
    EXPECT_EQ(entry["_type"], 2);
    EXPECT_EQ(EntryOf(Catalogue(tree), "ui/main")["_type"], 1);
    EXPECT_FALSE(fs::exists(tree.BundleFile("ui/common")));  // server-only: not in the package
    // The served file carries its MD5 in its name, so a changed bundle gets a new name instead of
    // replacing the old content under the same one.
    const fs::path served = tree.Server() / "bundles" / ("ui/common_" + entry["MD5"].get<std::string>() + ".bytes");
    ASSERT_TRUE(fs::exists(served));
    EXPECT_EQ(engine::platform::Md5HexOfFile(served), entry["MD5"]);
    EXPECT_FALSE(fs::exists(tree.Server() / "bundles" / "ui" / "main.bytes"));
    // Package and server must hold the same catalogue byte for byte, since the MD5 in it is what
    // names the served file.
    EXPECT_EQ(test::ReadAll(tree.Server() / "assetpack" / "vc.bytes"), test::ReadAll(tree.CatalogueFile()));
    EXPECT_EQ(test::ReadAll(tree.Server() / "version.txt"), "4\n");

    // A server tree that lost the file gets it again, without the package changing.
    fs::remove(served);
    auto again = tree.Pack(false, true);
    // The sources are unchanged and the package is complete, so the missing server file alone must
    // cause the build.
    EXPECT_EQ(again.built, (std::vector<std::string>{"ui/common"}));
    EXPECT_TRUE(fs::exists(served));
}

// A packaged install is read by users other than the one who built it; only save files are private.
TEST(Pack, BuiltFilesAreReadableByEveryone) {
    // The umask belongs to the whole process and decides the modes of new files: with 022, a file
    // created as 0666 ends up as 0644. Setting it makes the result independent of the shell that
    // runs the tests. It is put back right after the pack, before an assertion can leave the test.
    const mode_t old = ::umask(022);
    test::ContentTree tree;
    WriteContent(tree);
    // One bundle is remote, one enciphered and one plain, so the files of each of these kinds have
    // their permissions checked.
    tree.Write("content.json",
               R"({"versionNum": 4, "remote": ["ui/common"], "encrypted": ["ui/main"], "password": "pw"})");
    const auto result = tree.Pack(false, true);
    ::umask(old);
    ASSERT_EQ(result.exitCode, 0) << tree.Errors();
    int files = 0;
    for (const fs::path& root : {tree.Out(), tree.Server()}) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            ++files;
            const fs::perms perms = entry.status().permissions();
            EXPECT_NE(perms & fs::perms::others_read, fs::perms::none) << entry.path();
            EXPECT_EQ(perms & (fs::perms::group_write | fs::perms::others_write), fs::perms::none) << entry.path();
        }
    }
    // Keeps the test from passing on folders that hold no files, where the loop would check
    // nothing.
    EXPECT_GE(files, 5);
}

TEST(PackCheck, ReportsABrokenTemplateWithFileAndLine) {
    test::ContentTree tree;
    WriteContent(tree);
    tree.Write("bundles/ui/main/Broken.template.json",
               "{\n  \"name\": \"Broken\",\n  \"children\": [\n    {\"name\": }\n  ]\n}\n");
    auto result = tree.Pack(true);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(tree.Errors().find("bundles/ui/main/Broken.template.json:4: error: not valid JSON"), std::string::npos)
        << tree.Errors();
    // The output folder itself must be absent, which is stricter than having no catalogue in it.
    EXPECT_FALSE(fs::exists(tree.Out()));  // --check writes nothing
}

TEST(PackCheck, ReportsUnresolvedReferencesAndWritesNothing) {
    test::ContentTree tree;
    WriteContent(tree);
    tree.Write("bundles/ui/main/Menu.template.json",
               "{\n  \"name\": \"Menu\",\n  \"children\": [\n    {\"template\": \"@ui/common/Missing\"},\n"
               "    {\"template\": \"@ui/nowhere/Button\"}\n  ]\n}\n");
    // This is an ordinary pack, not a check: content errors must stop it before the catalogue is
    // written.
    auto result = tree.Pack();
    EXPECT_EQ(result.exitCode, 1);
    const std::string errors = tree.Errors();
    // Both bad references are expected from one run, so the check has to go on after the first
    // error. One names a missing asset in a bundle that exists, the other a bundle that doesn't.
    EXPECT_NE(
        errors.find(
            "Menu.template.json:4: error: reference \"@ui/common/Missing\": bundle 'ui/common' has no asset 'Missing'"),
        std::string::npos)
        << errors;
    EXPECT_NE(
        errors.find("Menu.template.json:5: error: reference \"@ui/nowhere/Button\": there is no bundle 'ui/nowhere'"),
        std::string::npos)
        << errors;
    EXPECT_FALSE(fs::exists(tree.CatalogueFile()));
}

TEST(PackCheck, RefusesDependencyCycles) {
    test::ContentTree tree;
    // Each template refers to the other bundle's, so neither bundle could come before the other in
    // an order of dependencies.
    tree.Write("bundles/a/A.template.json", R"({"template": "@b/B"})");
    tree.Write("bundles/b/B.template.json", R"({"template": "@a/A"})");
    EXPECT_EQ(tree.Pack(true).exitCode, 1);
    EXPECT_NE(tree.Errors().find("cycle"), std::string::npos) << tree.Errors();
}

TEST(PackCheck, ContentErrorsNameTheirFiles) {
    // A valid picture as text, since a case stores its files as strings. It lets the cases about
    // names and settings fail for their own reason and not for a bad PNG.
    const std::string disc = engine::platform::ToString(test::MakeDiscPng(4, 0xFFFFFFFFu));
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;
        const char* expected;
    };
    const Case cases[] = {
        {{{"bundles/x/Notes.doc", "?"}}, "bundles/x/Notes.doc: error: is not a kind of content file"},
        {{{"bundles/x/Items.atlas/a.png", disc},
          {"bundles/x/Items.atlas/a.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)"}},
         "bundles/x/Items.atlas/a.svg: error: sprite name 'a' of atlas 'Items' is already taken by a.png"},
        {{{"bundles/x/Data.json", "{\"a\": 1,\n\"b\": }"}}, "bundles/x/Data.json:2: error: not valid JSON"},
        // A number past a double is nlohmann's out_of_range, not a parse error: it used to abort the tool.
        {{{"content.json", "{\n  \"versionNum\": 1e400\n}"}}, "content.json:2: error: not valid JSON: number overflow"},
        {{{"bundles/x/Big.template.json", "{\"name\": \"Big\",\n \"pos\": [1e400, 0]}"}},
         "bundles/x/Big.template.json:2: error: not valid JSON: number overflow"},
        {{{"bundles/x/Bad.png", "not a png"}}, "bundles/x/Bad.png: error: does not decode"},
        {{{"bundles/x/Ghost.sprite.json", "{}"}},
         "bundles/x/Ghost.sprite.json: error: gives sprite settings for 'Ghost'"},
        {{{"bundles/x/Icon.png", disc}, {"bundles/x/Icon.sprite.json", "{\n  \"pivot\": 3\n}"}},
         "bundles/x/Icon.sprite.json:2: error: \"pivot\" must be two numbers"},
        {{{"bundles/x/Icon.png", disc}, {"bundles/x/Icon.sprite.json", "{\n  \"border\": [1, 2, -3, 4]\n}"}},
         "bundles/x/Icon.sprite.json:2: error: \"border\" must be four numbers"},
        {{{"bundles/x/click.wav", "not a wave"}}, "bundles/x/click.wav: error: the data is not a WAV file"},
        {{{"content.json", "{\n  \"encrypted\": [\"x\", \"nothing\"],\n  \"password\": \"p\"\n}"}},
         "content.json:2: error: \"encrypted\" names 'nothing', which matches no bundle"},
        {{{"content.json", "{\n  \"encrypted\": [\"x\"]\n}"}},
         "content.json:2: error: \"encrypted\" needs a non-empty \"password\""},
        {{{"content.json", "{\n\n  \"colour\": 1\n}"}}, "content.json:3: error: \"colour\" is not a content setting"},
        {{{"bundles/stray.txt", "?"}}, "bundles/stray.txt: error: lies directly in bundles/"},
    };
    for (const Case& c : cases) {
        // The loop shares one assertion for the cases, so the trace tells which of them failed.
        SCOPED_TRACE(c.expected);
        // A new tree for each case keeps the bad files of one from causing errors in the next.
        test::ContentTree tree;
        // Makes sure a good bundle "x" exists in each case. The settings that name "x" then match
        // something, and "nothing" is the one name without a bundle.
        tree.Write("bundles/x/ok.txt", "fine");
        for (const auto& [file, data] : c.files) tree.Write(file, data);
        EXPECT_EQ(tree.Pack(true).exitCode, 1);
        EXPECT_NE(tree.Errors().find(c.expected), std::string::npos) << tree.Errors();
    }
}

TEST(PackCheck, RunsAddedChecks) {
    test::ContentTree tree;
    WriteContent(tree);
    // The name is the handle for removing the check later. The lambda uses the found bundle
    // directly, which works because WriteContent lays out config/tables with Notes.csv as its one
    // asset.
    pack::AddContentCheck("test", [](pack::ContentModel& model, pack::Diagnostics& diagnostics) {
        const auto* bundle = model.Sources().Find("config/tables");
        diagnostics.Error(bundle->assets[0].file, "level table is wrong", 2);
    });
    auto result = tree.Pack(true);
    // Removed right after the pack, before the results are examined, so that the check can't reach
    // another test. The pack at the end shows that the same content passes without it.
    pack::RemoveContentCheck("test");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(tree.Errors().find("Notes.csv:2: error: level table is wrong"), std::string::npos) << tree.Errors();
    EXPECT_EQ(tree.Pack(true).exitCode, 0);
}

TEST(PackCommandLine, ExitCodes) {
    test::ContentTree tree;
    WriteContent(tree);
    std::ostringstream out, err;
    auto run = [&](std::vector<std::string> args) {
        // The first argument is the program's name, as a real main receives it, so the parser
        // starts reading after it.
        args.insert(args.begin(), "findscape-pack");
        std::vector<const char*> argv;
        // The reference matters: argv points into the strings of args, which live until the call
        // returns. Pointers into a copy made by the loop would be left dangling.
        for (const auto& a : args) argv.push_back(a.c_str());
        return pack::RunCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
    };
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(out.str().find("--server-out DIR"), std::string::npos);
    // Exit code 2 stands for a command line that can't be carried out: missing folders, an unknown
    // option, an option without its value, or a source folder that doesn't exist. Code 1 is kept
    // for errors in the content.
    EXPECT_EQ(run({}), 2);
    EXPECT_EQ(run({tree.Src().string()}), 2);
    EXPECT_EQ(run({tree.Src().string(), tree.Out().string(), "--frobnicate"}), 2);
    EXPECT_EQ(run({tree.Src().string(), tree.Out().string(), "--server-out"}), 2);
    EXPECT_EQ(run({(tree.Root() / "nowhere").string(), tree.Out().string()}), 2);
    EXPECT_EQ(run({tree.Src().string(), tree.Out().string(), "--quiet"}), 0);
    tree.Write("bundles/ui/main/Oops.template.json", "{");
    // The stream still holds the messages of the refused command lines above. Clearing it leaves
    // just the output of the next run to search.
    err.str("");
    EXPECT_EQ(run({tree.Src().string(), tree.Out().string(), "--quiet", "--check"}), 1);
    EXPECT_NE(err.str().find("Oops.template.json:1"), std::string::npos) << err.str();
}

}  // namespace
