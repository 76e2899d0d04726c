// Constant files: key, value and description per line; the classes pick their keys.

#include <gtest/gtest.h>

#include "config/ad_const.h"
#include "config/config_fixtures.h"
#include "config/const_values.h"
#include "config/game_play_const.h"
#include "config/game_view_const.h"
#include "content/asset_ref.h"

using namespace App::Config;
using config_test::ParseInto;

// Parses short constant texts into the play, view and ad constant classes and checks what their
// getters return, along with the hook texts and the raised message that ParseInto hands back. Two
// tests go one level lower and read the same kind of text into ConstValues, which shows the stored
// key and value pairs before a class picks from them. Each test builds its own objects, so no
// parsed values pass from one to the next.
TEST(Constants, EveryGamePlayKeyIsRead) {
    GamePlayConst c;
    auto outcome = ParseInto(c,
                             "#Key,Value,Description\n"
                             "LevelStageAdRewardCount,300,a\nLevelStageNormalRewardCount,100,b\n"
                             "ResurrectionConsume,80,c\nResurrectionRestoreHp,3,d\nSegmentAdRewardCount,60,e\n"
                             "SegmentNormalRewardCount,20,f\nTipConsume,40,g,more,cells\n");
    // The TipConsume line has five cells because its description contains commas, and still
    // nothing is reported: extra cells are accepted in a constant file, while too few are not.
    EXPECT_TRUE(outcome.hookTexts.empty());
    EXPECT_TRUE(outcome.raised.empty());
    EXPECT_EQ(c.LevelStageAdRewardCount(), 300);
    EXPECT_EQ(c.LevelStageNormalRewardCount(), 100);
    EXPECT_EQ(c.ResurrectionConsume(), 80);
    EXPECT_EQ(c.ResurrectionRestoreHp(), 3);
    EXPECT_EQ(c.SegmentAdRewardCount(), 60);
    EXPECT_EQ(c.SegmentNormalRewardCount(), 20);
    EXPECT_EQ(c.TipConsume(), 40);
}

TEST(Constants, AFileWithOnlyOneKeyLeavesTheOthersAtZero) {
    GamePlayConst c;
    ParseInto(c, "TipConsume,40,hint\n");
    EXPECT_EQ(c.TipConsume(), 40);
    EXPECT_EQ(c.SegmentNormalRewardCount(), 0);
    EXPECT_EQ(c.LevelStageAdRewardCount(), 0);
}

TEST(Constants, ATwoCellLineSetsNoConstantAtAll) {
    // In the second text the SegmentAdRewardCount line is well formed and comes first, yet its
    // getter must still give 0: one short line discards the good lines before it as well. The
    // short line of the third text has a single cell.
    for (const char* text :
         {"TipConsume,40\n", "SegmentAdRewardCount,60,x\nTipConsume,40\n", "TipConsume,40,x\nSegmentAdRewardCount\n"}) {
        GamePlayConst c;
        auto outcome = ParseInto(c, text);
        // The text names CommonConst, not GamePlayConst, and must arrive exactly once per parse.
        EXPECT_EQ(outcome.hookTexts, std::vector<std::string>{"CommonConst列数不符"}) << text;
        EXPECT_EQ(c.TipConsume(), 0) << text;
        EXPECT_EQ(c.SegmentAdRewardCount(), 0) << text;
    }
}

TEST(Constants, KeysAreExactAndCaseSensitive) {
    GamePlayConst c;
    // The second key ends in a space, and keys are not trimmed, so neither line supplies
    // TipConsume.
    ParseInto(c, "tipconsume,40,x\nTipConsume ,41,x\n");
    EXPECT_EQ(c.TipConsume(), 0);
}

TEST(Constants, AQuestionMarkLineIsAKeyInAConstantFile) {
    Tolmar::CSVConfig::ConstValues values;
    // Both lines have three cells, so only the first character decides: the # line is dropped, the
    // ? line is stored with its mark as part of the key.
    ASSERT_TRUE(values.Read("?TipConsume,40,x\n#TipConsume,1,x\n", "GamePlayConst"));
    ASSERT_NE(values.Find("?TipConsume"), nullptr);
    EXPECT_EQ(*values.Find("?TipConsume"), "40");
    EXPECT_EQ(values.Find("#TipConsume"), nullptr);
    EXPECT_EQ(values.Find("TipConsume"), nullptr);

    GamePlayConst c;
    ParseInto(c, "?TipConsume,40,x\n");
    EXPECT_EQ(c.TipConsume(), 0);  // "?TipConsume" is not the key TipConsume
}

TEST(Constants, EmptyKeysAreKeysToo) {
    Tolmar::CSVConfig::ConstValues values;
    ASSERT_TRUE(values.Read(",7,nameless\n", "GamePlayConst"));
    ASSERT_NE(values.Find(""), nullptr);
    EXPECT_EQ(*values.Find(""), "7");
    // A repeated empty key raises just as a repeated named key does.
    EXPECT_THROW(values.Read(",7,a\n,8,b\n", "GamePlayConst"), Tolmar::CSVConfig::ConfigParseError);
}

TEST(Constants, EmptyFilesLeaveDefaults) {
    GamePlayConst play;
    GameViewConst view;
    AdConst ad;
    // Three ways of having no data: no characters, blank lines, and a # line. None may count as a
    // line with too few cells, which would call the hook.
    EXPECT_TRUE(ParseInto(play, "").hookTexts.empty());
    EXPECT_TRUE(ParseInto(view, "\n\n").hookTexts.empty());
    EXPECT_TRUE(ParseInto(ad, "#only a header\n").hookTexts.empty());
    EXPECT_EQ(play.TipConsume(), 0);
    EXPECT_EQ(view.TargetClickEffect(), nullptr);
    EXPECT_EQ(ad.PauseInterstitialStartLevel(), 0);
}

TEST(Constants, AdLevels) {
    AdConst c;
    ParseInto(c,
              "BannerAdStartLevel,5,x\nFailInterstitialStartLevel,4,x\nPassLevelInterstitialStartLevel,3,x\n"
              "PauseInterstitialStartLevel,5,x\n");
    EXPECT_EQ(c.BannerAdStartLevel(), 5);
    EXPECT_EQ(c.FailInterstitialStartLevel(), 4);
    EXPECT_EQ(c.PassLevelInterstitialStartLevel(), 3);
    EXPECT_EQ(c.PauseInterstitialStartLevel(), 5);
}

TEST(Constants, ViewEffectsAreSharedAssetReferences) {
    GameViewConst c;
    auto outcome = ParseInto(c,
                             "TargetClickEffect,effects/collect/ClickEffect,x\n"
                             "TargetCollectFlyEffect,effects/collect/ClickEffect,x\n"
                             "TargetCollectReceiveEffect, ,x\n");
    EXPECT_TRUE(outcome.raised.empty());
    ASSERT_NE(c.TargetClickEffect(), nullptr);
    // The path is cut at its last slash: the part before it is the bundle, the part after it the
    // asset.
    EXPECT_EQ(c.TargetClickEffect()->AssetBundlePath(), "effects/collect");
    EXPECT_EQ(c.TargetClickEffect()->AssetName(), "ClickEffect");
    EXPECT_EQ(c.TargetCollectFlyEffect(), c.TargetClickEffect());  // the same text, the same handle
    EXPECT_EQ(c.TargetCollectReceiveEffect(), nullptr);            // blank
}
