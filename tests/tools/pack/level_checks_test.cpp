// The level checks of the content build: a small good level passes and makes its description's bundle depend
// on its scene's; each check, broken once on a copy of it, refuses the build naming the file and the member
// or the row.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "pack/level_checks.h"
#include "tools/pack/content_fixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Both paths are relative to the source folder, as ContentTree::Write takes them. A break replaces
// one of these two files and leaves the rest of the good level alone.
constexpr const char* kDescription = "bundles/levels/one/Level001.json";
constexpr const char* kTable = "bundles/config/tables/LevelConfig.csv";

// A disc target of diameter 0.38 units, so a box of 0.4 units covers as much of it as the box overlaps.
std::string Description(const std::string& targets, const std::string& covers,
                        const std::string& background = "levels/scene/Background",
                        const std::string& atlas = "levels/scene/Objects") {
    return "{\n  \"BackgroundPath\": \"" + background + "\",\n  \"AtlasPath\": \"" + atlas + "\",\n  \"Targets\": [\n" +
           targets + "\n  ],\n  \"Covers\": [\n" + covers + "\n  ]\n}\n";
}

const std::string kTargets =
    R"(    {"Id": 1, "SpritePath": "Disc", "Position": {"x": -1, "y": 0}, "SortingOrder": 1},
    {"Id": 2, "SpritePath": "Disc", "Position": {"x": 1, "y": 0}, "SortingOrder": 1},
    {"Id": 3, "SpritePath": "Disc", "Position": {"x": 0, "y": 0.5}, "Rotation": 30, "SortingOrder": 1})";
// Covers about a third of target 1's outline.
const std::string kCovers =
    R"(    {"SpritePath": "Box", "LocalPosition": {"x": 0.3, "y": 0}, "SortingOrder": 2, "FollowTargetID": 1})";
const std::string kRows = "#Id,Scene,TargetSequence,TargetSegment\n1,levels/one/Level001,1|2|3,2|1\n";

// A 4 x 2 units background centred on the origin, a scene atlas, one level and its row.
void WriteLevel(test::ContentTree& tree) {
    tree.Write("content.json", R"({"versionNum": 1})");
    // 400 x 200 pixels stand for 4 x 2 units, so a unit is 100 pixels. The background reaches from
    // -2 to 2 across and from -1 to 1 up and down.
    tree.Write("bundles/levels/scene/Background.png", test::MakePng(400, 200, [](int, int) { return 0x806040FFu; }));
    // The 40 pixel picture holds a disc of radius 40 / 2 - 1 = 19 pixels, which gives the diameter
    // of 0.38 units. The box below fills its picture and is 0.4 units wide.
    tree.Write("bundles/levels/scene/Objects.atlas/Disc.png", test::MakeDiscPng(40, 0xFF0000FFu));
    tree.Write("bundles/levels/scene/Objects.atlas/Box.png",
               test::MakePng(40, 40, [](int, int) { return 0x00FF00FFu; }));
    // This asset exists in the scene's bundle but is no picture, which lets a break tell a wrong
    // kind of asset from a missing one.
    tree.Write("bundles/levels/scene/Notes.txt", "not a picture\n");
    tree.Write(kDescription, Description(kTargets, kCovers));
    tree.Write(kTable, kRows);
}

// Gives JSON null for a bundle that isn't listed. Indexing that null yields another null, so a
// comparison with an expected array fails instead of crashing the test.
ordered_json EntryOf(const test::ContentTree& tree, const std::string& name) {
    const ordered_json catalogue = ordered_json::parse(test::ReadAll(tree.CatalogueFile()));
    for (const auto& entry : catalogue["Bundles"]) {
        if (entry["Name"] == name) return entry;
    }
    return nullptr;
}

TEST(LevelChecks, AGoodLevelPassesAndDependsOnItsScene) {
    test::ContentTree tree;
    WriteLevel(tree);
    // This has to be a real build, since a check writes no catalogue to read. The assertion stops
    // the test before it parses a file that was not written.
    ASSERT_EQ(tree.Pack().exitCode, 0) << tree.Errors();
    // The description names the background and the atlas by plain paths without an "@", and both
    // lie in levels/scene, so the dependency is listed once.
    EXPECT_EQ(EntryOf(tree, "levels/one")["Dependency"], ordered_json::array({"levels/scene"}));
    EXPECT_EQ(EntryOf(tree, "levels/scene")["Dependency"], ordered_json::array());
}

TEST(LevelChecks, CheckRunsThemWithoutWriting) {
    test::ContentTree tree;
    WriteLevel(tree);
    // The single segment 3 matches the three ids, so the sum is right and id 9, which no target
    // has, is what the check must find.
    tree.Write(kTable, "1,levels/one/Level001,1|2|9,3\n");
    EXPECT_EQ(tree.Pack(true).exitCode, 1);
    EXPECT_NE(tree.Errors().find("TargetSequence id 9"), std::string::npos) << tree.Errors();
    EXPECT_FALSE(fs::exists(tree.Out()));
}

using Break = test::ContentBreak;

class LevelCheckBreaks : public testing::TestWithParam<Break> {};

// The good level is written first and the break over it. The place and the message are searched
// for separately in the error text, so each may be just a part of its line.
TEST_P(LevelCheckBreaks, RefuseNamingTheFileAndTheMemberOrRow) { test::ExpectCheckRefuses(GetParam(), WriteLevel); }

const std::string kTarget1 =
    R"(    {"Id": 1, "SpritePath": "Disc", "Position": {"x": -1, "y": 0}, "SortingOrder": 1},)";

const Break kBreaks[] = {
    {"DescriptionMemberOfTheWrongType", kDescription, Description(R"({"Id": 1, "Position": {"x": "left"}})", ""),
     "Level001.json: error:", "Targets[0].Position.x: is not a number"},
    {"BackgroundInNoBundle", kDescription, Description(kTargets, kCovers, "levels/none/Background"),
     "Level001.json:2: error:", "BackgroundPath \"levels/none/Background\": there is no bundle 'levels/none'"},
    {"BackgroundNotAnImage", kDescription, Description(kTargets, kCovers, "levels/scene/Notes"),
     "Level001.json:2: error:", "bundle 'levels/scene' has no image 'Notes'"},
    {"AtlasNotAnAtlas", kDescription, Description(kTargets, kCovers, "levels/scene/Background", "levels/scene/Disc"),
     "Level001.json:3: error:", "AtlasPath \"levels/scene/Disc\": bundle 'levels/scene' has no atlas 'Disc'"},
    {"TargetSpriteNotInTheAtlas", kDescription,
     Description(kTarget1 + "\n    {\"Id\": 2, \"SpritePath\": \"Lamp\"}", ""),
     "Level001.json:6: error:", "Targets[1].SpritePath: \"Lamp\" is not a sprite of \"levels/scene/Objects\""},
    {"CoverSpriteNotInTheAtlas", kDescription,
     Description(kTargets, R"(    {"SpritePath": "Curtain", "FollowTargetID": 0})"),
     "Level001.json:10: error:", "Covers[0].SpritePath: \"Curtain\" is not a sprite of"},
    {"TargetIdZero", kDescription, Description(R"(    {"Id": 0, "SpritePath": "Disc"})", ""),
     "Level001.json:5: error:", "Targets[0].Id: 0 is not a target id"},
    {"TargetIdTwice", kDescription,
     Description(kTarget1 + "\n    {\"Id\": 1, \"SpritePath\": \"Box\", \"Position\": {\"x\": 1, \"y\": 0}}", ""),
     "Level001.json:6: error:", "Targets[1].Id: target 1 is listed twice (first at Targets[0])"},
    {"TargetOutsideTheBackground", kDescription,
     Description(kTarget1 + "\n    {\"Id\": 2, \"SpritePath\": \"Box\", \"Position\": {\"x\": 1.9, \"y\": 0}}", ""),
     "Level001.json:6: error:", "Targets[1].Position: target 2 reaches (2.10,"},
    {"TargetTurnedOutsideTheBackground", kDescription,
     Description(kTarget1 + "\n    {\"Id\": 2, \"SpritePath\": \"Box\", \"Position\": {\"x\": 0, \"y\": 0.81}, "
                            "\"Rotation\": 45}",
                 ""),
     "Level001.json:6: error:", "Targets[1].Position: target 2 reaches"},
    {"TargetHiddenByACover", kDescription,
     Description(
         kTargets,
         R"(    {"SpritePath": "Box", "LocalPosition": {"x": 0.1, "y": 0}, "SortingOrder": 2, "FollowTargetID": 1})"),
     "Level001.json:5: error:", "Targets[0]: target 1 shows 3"},
    {"TargetHiddenByATargetAbove", kDescription,
     Description(kTarget1 +
                     "\n    {\"Id\": 2, \"SpritePath\": \"Disc\", \"Position\": {\"x\": 1, \"y\": 0}},\n"
                     "    {\"Id\": 3, \"SpritePath\": \"Box\", \"Position\": {\"x\": 1, \"y\": 0}, \"ScaleX\": 1.2, "
                     "\"ScaleY\": 1.2, \"SortingOrder\": 3}",
                 ""),
     "Level001.json:6: error:", "Targets[1]: target 2 shows 0% of its outline"},
    {"TargetBelowTheBackground", kDescription,
     Description(R"(    {"Id": 1, "SpritePath": "Disc", "SortingOrder": -1})", ""),
     "Level001.json:5: error:", "Targets[0].SortingOrder: target 1 has -1, below the background's 0"},
    {"SequenceIdWithoutATarget", kTable, "1,levels/one/Level001,1|2|7,2|1\n",
     "LevelConfig.csv:1: error:", "row 1: TargetSequence id 7 is not a target of \"levels/one/Level001\""},
    {"SegmentsDoNotAddUp", kTable, "#Id\n1,levels/one/Level001,1|2|3,2|2\n",
     "LevelConfig.csv:2: error:", "row 1: TargetSegment adds up to 4 but TargetSequence has 3 ids"},
    {"SequenceIdTwice", kTable, "1,levels/one/Level001,1|2|1,3\n",
     "LevelConfig.csv:1: error:", "row 1: TargetSequence lists id 1 twice"},
    // The table as the game reads it: what the game would refuse fails the build with the game's message.
    {"SequenceNotIntegers", kTable, "1,levels/one/Level001,1|x,2\n",
     "LevelConfig.csv: error:", "the game refuses it: LevelConfig line 1, column 3: \"x\" is not a 32-bit integer"},
    {"BlankListPiece", kTable, "#Id\n1,levels/one/Level001,1| |2|3,2|1\n",
     "LevelConfig.csv: error:", "the game refuses it: LevelConfig line 2, column 3: \" \" is not a 32-bit integer"},
    {"IdWithAFraction", kTable, "1.0,levels/one/Level001,1|2|3,2|1\n",
     "LevelConfig.csv: error:", "the game refuses it: LevelConfig line 1, column 1: \"1.0\" is not a 32-bit integer"},
    {"RepeatedId", kTable, kRows + "1,levels/one/Level001,1|2|3,2|1\n",
     "LevelConfig.csv: error:", "the game refuses it: LevelConfig line 3: duplicate key \"1\""},
    {"ShortLine", kTable, kRows + "2,levels/one/Level001,1|2|3\n3,levels/one/Level001,1|2|3,2|1\n",
     "LevelConfig.csv: error:", "the game reports: LevelConfig列数与原配置不符"},
    {"LoneCarriageReturns", kTable, "#Id,Scene,TargetSequence,TargetSegment\r1,levels/one/Level001,1|2|7,2|1\r",
     "LevelConfig.csv:2: error:", "row 1: TargetSequence id 7 is not a target of \"levels/one/Level001\""},
    {"SceneNamesNoDescription", kTable, "1,levels/two/Level002,1,1\n", "LevelConfig.csv:1: error:",
     "row 1: Scene \"levels/two/Level002\" names no scene description (there is no bundle 'levels/two')"},
};

// BreakName turns the name of each entry into the test's name, so names must be unique and made of
// letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Checks, LevelCheckBreaks, testing::ValuesIn(kBreaks), test::BreakName);

TEST(LevelChecks, APartlyCoveredTargetPassesTheThreshold) {
    // Pins the threshold because the covers are placed around it: 68% visible here must pass and
    // the 32% of TargetHiddenByACover must fail. A new threshold may need new positions in both.
    EXPECT_EQ(pack::kMinVisibleOutline, 0.4f);
    test::ContentTree tree;
    WriteLevel(tree);  // target 1 shows about two thirds of its outline
    EXPECT_EQ(tree.Pack(true).exitCode, 0) << tree.Errors();
}

}  // namespace
