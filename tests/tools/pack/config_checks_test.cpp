// The configuration check of the content build: the files the game loads are read by the game's own
// classes, so what the game would refuse fails the build with the game's message; other texts are not read.
#include <gtest/gtest.h>

#include "tools/pack/content_fixture.h"

namespace {

constexpr const char* kConstants = "bundles/config/consts/GamePlayConst.csv";
const std::string kHeader = "#Key,Value,Description\n$string,int,string\n";

void WriteContent(test::ContentTree& tree) {
    tree.Write("content.json", R"({"versionNum": 1})");
    tree.Write(kConstants, kHeader + "TipConsume,40,gold one hint costs\n");
    tree.Write("bundles/config/tables/Notes.csv", "not, a table, the game, loads\n1\n");
}

TEST(ConfigChecks, FilesTheGameReadsPassAndOthersAreNotRead) {
    test::ContentTree tree;
    WriteContent(tree);
    EXPECT_EQ(tree.Pack(true).exitCode, 0) << tree.Errors();
}

using Break = test::ContentBreak;

class ConfigCheckBreaks : public testing::TestWithParam<Break> {};

TEST_P(ConfigCheckBreaks, RefuseWithTheGamesMessage) { test::ExpectCheckRefuses(GetParam(), WriteContent); }

const Break kBreaks[] = {
    {"AConstantThatIsNoNumber", kConstants, kHeader + "TipConsume,forty,gold one hint costs\n",
     "GamePlayConst.csv: error:", "the game refuses it: GamePlayConst"},
    {"AConstantLineTooShort", kConstants, kHeader + "TipConsume,40\n",
     "GamePlayConst.csv: error:", "the game reports: CommonConst列数不符"},
};

INSTANTIATE_TEST_SUITE_P(Checks, ConfigCheckBreaks, testing::ValuesIn(kBreaks), test::BreakName);

}  // namespace
