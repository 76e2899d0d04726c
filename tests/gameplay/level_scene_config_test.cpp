// The scene description's JSON form: members by name, vectors as {"x", "y"}, defaults for what is missing,
// and errors that name the member for what does not fit.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/level_scene_config.h"

namespace {

using App::GamePlay::LevelSceneConfig;
using App::GamePlay::LevelSceneConfigError;

// The fractions used here, such as 1.5 and 0.25, have exact binary forms, so the floats can be
// compared for equality. Whole numbers such as -2 and 90 are accepted for float members too.
TEST(LevelSceneConfig, ReadsEveryMember) {
    const LevelSceneConfig config = LevelSceneConfig::FromJson(R"({
        "BackgroundPath": "levels/attic/Background", "AtlasPath": "levels/attic/Objects",
        "Targets": [{"Id": 11, "SpritePath": "Clock", "Position": {"x": 1.5, "y": -2}, "Rotation": 90,
                     "ScaleX": 0.5, "ScaleY": 2, "SortingOrder": 7}],
        "Covers": [{"SpritePath": "Curtain", "LocalPosition": {"x": 0.25, "y": 3}, "SortingOrder": 8,
                    "FollowTargetID": 11}]})");
    EXPECT_EQ(config.BackgroundPath, "levels/attic/Background");
    EXPECT_EQ(config.AtlasPath, "levels/attic/Objects");
    // An assertion and not an expectation, because the next line indexes the list and must not run
    // on an empty one.
    ASSERT_EQ(config.Targets.size(), 1u);
    const auto& target = config.Targets[0];
    EXPECT_EQ(target.Id, 11);
    EXPECT_EQ(target.SpritePath, "Clock");
    EXPECT_EQ(target.Position, engine::Vector2(1.5f, -2));
    EXPECT_EQ(target.Rotation, 90);
    EXPECT_EQ(target.ScaleX, 0.5f);
    EXPECT_EQ(target.ScaleY, 2);
    EXPECT_EQ(target.SortingOrder, 7);
    ASSERT_EQ(config.Covers.size(), 1u);
    const auto& cover = config.Covers[0];
    EXPECT_EQ(cover.SpritePath, "Curtain");
    EXPECT_EQ(cover.LocalPosition, engine::Vector2(0.25f, 3));
    EXPECT_EQ(cover.SortingOrder, 8);
    EXPECT_EQ(cover.FollowTargetID, 11);
}

TEST(LevelSceneConfig, MissingMembersKeepTheirDefaults) {
    const LevelSceneConfig config =
        LevelSceneConfig::FromJson(R"({"Targets": [{"Id": 3, "Position": {"x": 3}}], "Covers": [{}]})");
    EXPECT_EQ(config.BackgroundPath, "");
    ASSERT_EQ(config.Targets.size(), 1u);
    // Scale 1 x 1, not 0; a vector without "y" reads as (3, 0).
    EXPECT_EQ(config.Targets[0].ScaleX, 1);
    EXPECT_EQ(config.Targets[0].ScaleY, 1);
    EXPECT_EQ(config.Targets[0].Position, engine::Vector2(3, 0));
    EXPECT_EQ(config.Targets[0].Rotation, 0);
    // An empty object reads as a default-built cover, so the defaults are taken from the type and
    // a changed default needs no change here.
    EXPECT_EQ(config.Covers[0], LevelSceneConfig::TargetCoverConfig{});
    EXPECT_TRUE(LevelSceneConfig::FromJson("{}").Targets.empty());
}

// The text is checked first for its layout and then parsed in two ways: as plain JSON, to see how
// a vector is written, and through FromJson, to see that nothing is lost.
TEST(LevelSceneConfig, WritesIndentedWithoutTypeNamesAndReadsItBack) {
    LevelSceneConfig config;
    config.BackgroundPath = "a/B";
    config.AtlasPath = "a/C";
    // The negative scale here and the -1 of the cover below check that signs survive being written
    // and read.
    config.Targets.push_back({4, "Key", {1, 2}, 45, 1, -1, 3});
    config.Covers.push_back({"Leaf", {0.5f, 0}, 4, -1});
    const std::string text = config.ToJson();
    // The line break and exactly two spaces before the name fix the indentation of top-level
    // members.
    EXPECT_NE(text.find("\n  \"Targets\""), std::string::npos) << text;
    EXPECT_EQ(text.find("$type"), std::string::npos);
    const auto json = nlohmann::json::parse(text);
    // The parsed values are compared, so the order of x and y does not matter and 1 would equal
    // 1.0. A further member in the vector would make the two differ.
    EXPECT_EQ(json["Targets"][0]["Position"], nlohmann::json::parse(R"({"x": 1.0, "y": 2.0})"));
    EXPECT_EQ(LevelSceneConfig::FromJson(text), config);
}

// `error` is a piece that must occur in the message, so the wording around it can change without
// breaking a row.
struct BadDescription {
    const char* name;
    const char* text;
    const char* error;
};

class LevelSceneConfigErrors : public testing::TestWithParam<BadDescription> {};

// FAIL returns from the test without throwing, so the handler below does not see it. An exception
// of another type is not caught here, and the test framework reports it as a failure.
TEST_P(LevelSceneConfigErrors, NameTheMember) {
    try {
        LevelSceneConfig::FromJson(GetParam().text);
        FAIL() << "read without an error";
    } catch (const LevelSceneConfigError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().error), std::string::npos) << error.what();
    }
}

// The expected texts give the path to the broken member, with indexes from 0: in [{}, 3] the empty
// object is valid because members may be missing, so the error is at Targets[1]. The id 4294967296
// is 2^32, which would become 0 if cut to 32 bits. 1e300 fits a double but lies far above the
// largest float, about 3.4e38.
const BadDescription kBadDescriptions[] = {
    {"NotJson", R"({"Targets": [)", "is not valid JSON"},
    {"NotAnObject", R"([1, 2])", "is not a JSON object"},
    {"TargetsNotAnArray", R"({"Targets": {}})", "Targets: is not an array"},
    {"TargetNotAnObject", R"({"Targets": [{}, 3]})", "Targets[1]: is not an object"},
    {"IdNotAnInteger", R"({"Targets": [{"Id": 1.5}]})", "Targets[0].Id: is not an integer"},
    {"IdOutOfRange", R"({"Targets": [{"Id": 4294967296}]})", "Targets[0].Id: is out of range"},
    {"SpritePathNotAString", R"({"Targets": [{"SpritePath": 4}]})", "Targets[0].SpritePath: is not a string"},
    {"VectorNotAnObject", R"({"Covers": [{"LocalPosition": [1, 2]}]})", "Covers[0].LocalPosition: is not an object"},
    {"VectorMemberNotANumber", R"({"Targets": [{"Position": {"x": "1"}}]})", "Targets[0].Position.x: is not a number"},
    {"FloatOutOfRange", R"({"Targets": [{"Rotation": 1e300}]})", "Targets[0].Rotation: is out of range"},
    {"BackgroundPathNotAString", R"({"BackgroundPath": true})", "BackgroundPath: is not a string"},
};

INSTANTIATE_TEST_SUITE_P(Descriptions, LevelSceneConfigErrors, testing::ValuesIn(kBadDescriptions),
                         [](const testing::TestParamInfo<BadDescription>& info) {
                             return std::string(info.param.name);
                         });

// The rules the game and the content build share: every broken entry is named once, in member order, with
// the list and index the content build turns into a line number.
TEST(LevelSceneConfig, ValidateNamesEveryBrokenEntryInOrder) {
    // The entries hold four faults: the sprite of target 0, the id 0 of target 1, the repeated id
    // 3 of target 2 and the sprite of cover 1. Cover 0 is there to show that a sound entry adds
    // nothing.
    const LevelSceneConfig config = LevelSceneConfig::FromJson(R"({"AtlasPath": "levels/a/Objects",
        "Targets": [{"Id": 3, "SpritePath": "Lamp"}, {"Id": 0, "SpritePath": "Disc"}, {"Id": 3, "SpritePath": "Disc"}],
        "Covers": [{"SpritePath": "Disc"}, {"SpritePath": "Curtain"}]})");
    // Stands in for the atlas and knows one sprite only, so "Lamp" and "Curtain" are the unknown
    // names.
    const auto isSprite = [](const std::string& name) { return name == "Disc"; };
    std::vector<std::string> messages;
    std::vector<std::pair<LevelSceneConfig::Problem::List, size_t>> entries;
    for (const auto& problem : config.Validate(isSprite)) {
        messages.push_back(problem.message);
        entries.emplace_back(problem.list, problem.index);
    }
    // All ids are checked before any sprite, which is why Targets[2].Id comes ahead of
    // Targets[0].SpritePath. A repeated id is reported at its later entry and points back to the
    // first one.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Targets[1].Id: 0 is not a target id (the game uses it for an empty slot)",
                            "Targets[2].Id: target 3 is listed twice (first at Targets[0])",
                            "Targets[0].SpritePath: \"Lamp\" is not a sprite of \"levels/a/Objects\"",
                            "Covers[1].SpritePath: \"Curtain\" is not a sprite of \"levels/a/Objects\"",
                        }));
    using List = LevelSceneConfig::Problem::List;
    // List and index come beside the message, in the same order, so a caller can find the entry
    // without taking the text apart.
    EXPECT_EQ(entries, (std::vector<std::pair<List, size_t>>{
                           {List::Targets, 1}, {List::Targets, 2}, {List::Targets, 0}, {List::Covers, 1}}));

    // Without an atlas to ask, only the ids are checked; a sound description has no problem.
    EXPECT_EQ(config.Validate().size(), 2u);
    // This description gives no atlas path, and that alone is not reported as a problem.
    EXPECT_TRUE(
        LevelSceneConfig::FromJson(R"({"Targets": [{"Id": 1, "SpritePath": "Disc"}]})").Validate(isSprite).empty());
}

// The level table's rule against its scene: the ids of the sequence that no target has, in order, once each.
TEST(LevelSceneConfig, MissingTargetsAreTheSequenceIdsNoTargetHas) {
    const LevelSceneConfig config =
        LevelSceneConfig::FromJson(R"({"Targets": [{"Id": 1, "SpritePath": "A"}, {"Id": 2, "SpritePath": "B"}]})");
    // Targets exist for 2 and 1. Of the rest, 7 comes first, then 5, and the second 7 is dropped,
    // so the result follows the sequence and is not sorted.
    EXPECT_EQ(config.MissingTargets({2, 7, 1, 5, 7}), (std::vector<int32_t>{7, 5}));
    EXPECT_TRUE(config.MissingTargets({1, 2}).empty());
    EXPECT_TRUE(config.MissingTargets({}).empty());
}

}  // namespace
