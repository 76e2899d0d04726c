// The level, level-stage and audio tables: their columns, keys and the segment split of a level.

#include <gtest/gtest.h>

#include "config/audio_config_table.h"
#include "config/config_fixtures.h"
#include "config/level_config_table.h"
#include "config/level_stage_config_table.h"
#include "content/asset_ref.h"
#include "support/log_capture.h"

using namespace App::Config;
using config_test::ParseInto;

// Parses small texts into the level, level-stage and audio tables, fetches rows by key and checks
// the typed columns, which pins both the column order and the conversion of the cells. Failed
// lookups are checked through ErrorHook, which gathers the reported texts. The segment split needs
// no parsing: a LevelConfig is filled by hand, GetTargetListBySegment cuts its sequence, and
// LogCapture shows how many errors that logged.
TEST(LevelTable, ColumnsOfALevel) {
    LevelConfigTable table;
    auto outcome = ParseInto(table, "#Id,Scene,TargetSequence,TargetSegment\n7,levels/level007/Level007,5|3|9|1,2|2\n");
    ASSERT_TRUE(outcome.raised.empty()) << outcome.raised;
    auto row = table.GetRowData(7);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Id(), 7);
    ASSERT_NE(row->Scene(), nullptr);
    EXPECT_EQ(row->Scene()->AssetBundlePath(), "levels/level007");
    EXPECT_EQ(row->Scene()->AssetName(), "Level007");
    EXPECT_EQ(row->TargetSequence, (std::vector<int32_t>{5, 3, 9, 1}));
    EXPECT_EQ(row->TargetSegment, (std::vector<int32_t>{2, 2}));
}

TEST(LevelTable, ListCellsSkipEmptyPiecesAndEmptyCellsGiveEmptyLists) {
    LevelConfigTable table;
    // Splitting 1||2| at the bars gives 1, empty, 2, empty; the empty pieces are dropped. The
    // comma at the end of the line supplies the fourth, empty cell, without which the column count
    // would not match.
    ParseInto(table, "1,levels/a/A,1||2|,\n");
    auto row = table.GetRowData(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->TargetSequence, (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(row->TargetSegment.empty());
}

TEST(LevelTable, EmptyIdAndSceneCells) {
    LevelConfigTable table;
    ParseInto(table, ",,1,1\n");
    // An empty Id cell reads as 0, so the row is stored under key 0. An empty Scene cell gives a
    // null reference, not an asset with empty names.
    auto row = table.GetRowData(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Scene(), nullptr);
}

TEST(LevelTable, LevelBeyondTheLastRowIsNone) {
    LevelConfigTable table;
    ParseInto(table, "1,levels/a/A,1,1\n2,levels/b/B,1,1\n");
    // Created after the parse so that it holds only what the lookup reports. The text names
    // LevelConfig, without the Table of the class name.
    config_test::ErrorHook hook;
    EXPECT_EQ(table.GetRowData(3), nullptr);
    EXPECT_EQ(hook.texts, std::vector<std::string>{"Can't get row data by key:3 Config:LevelConfig"});
}

TEST(LevelTable, ASceneWithATrailingAsteriskNamesABundleOfItsWholePath) {
    LevelConfigTable table;
    ParseInto(table, "1,levels/level001*,1,1\n");
    auto scene = table.GetRowData(1)->Scene();
    ASSERT_NE(scene, nullptr);
    // The asterisk is removed and the bundle keeps the whole path; without it the bundle would be
    // just levels. The asset name is the part after the last slash either way.
    EXPECT_EQ(scene->AssetBundlePath(), "levels/level001");
    EXPECT_EQ(scene->AssetName(), "level001");
}

// One split and its result: counts gives the wanted length of each segment, expected holds one
// list per count, and errors is the number of shortages that must be logged.
struct SegmentCase {
    std::vector<int32_t> sequence;
    std::vector<int32_t> counts;
    std::vector<std::vector<int32_t>> expected;
    int errors;
};

// GoogleTest finds this by argument-dependent lookup and prints the parameter with it when a case
// fails; otherwise the struct would show as raw bytes.
void PrintTo(const SegmentCase& c, std::ostream* out) {
    *out << "counts";
    for (int32_t n : c.counts) *out << " " << n;
    *out << " over " << c.sequence.size() << " ids";
}

class TargetListBySegment : public testing::TestWithParam<SegmentCase> {};

TEST_P(TargetListBySegment, SplitsTheSequence) {
    const SegmentCase& c = GetParam();
    LevelConfig level;
    level.SetId(12);
    level.TargetSequence = c.sequence;
    level.TargetSegment = c.counts;
    // Has to exist before the split runs, so that the errors logged by the call land in it.
    test::LogCapture log;
    EXPECT_EQ(level.GetTargetListBySegment(), c.expected);
    EXPECT_EQ(static_cast<int>(log.Errors().size()), c.errors);
    for (const std::string& error : log.Errors()) EXPECT_EQ(error, "Level 12 target sequence not enough");
}

// Counts {4, 4} over six ids give {1, 2, 3, 4} and then only {5, 6}, one error. Counts {2, 2, 2}
// over three ids give {1, 2}, {3} and {}, two errors, since a segment left with nothing is a
// shortage too. A count of 0 or -1 yields an empty list without an error and uses up no ids, so
// the next segment starts where it would have. Ids left over after the last count are dropped
// silently: {2} over five ids returns just {1, 2}.
INSTANTIATE_TEST_SUITE_P(Cases, TargetListBySegment,
                         testing::Values(SegmentCase{{1, 2, 3, 4, 5}, {3, 0, 2}, {{1, 2, 3}, {}, {4, 5}}, 0},
                                         SegmentCase{{1, 2, 3, 4, 5, 6}, {4, 4}, {{1, 2, 3, 4}, {5, 6}}, 1},
                                         SegmentCase{{1, 2, 3}, {2, 2, 2}, {{1, 2}, {3}, {}}, 2},
                                         SegmentCase{{1, 2, 3, 4}, {-1, 2}, {{}, {1, 2}}, 0},
                                         SegmentCase{{1, 2, 3, 4, 5}, {2}, {{1, 2}}, 0}, SegmentCase{{}, {}, {}, 0}));

TEST(LevelStageTable, Columns) {
    LevelStageConfigTable table;
    ParseInto(table, "#Id,Level,Reward\n1,3,Gold:200\n2,8,\n");
    // The # line is no row, and the trailing comma of the last line supplies its empty Reward
    // cell, so two rows remain.
    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.GetRowData(1)->Level(), 3);
    EXPECT_EQ(table.GetRowData(1)->Reward(), "Gold:200");
    EXPECT_EQ(table.GetRowData(2)->Reward(), "");
}

TEST(AudioTable, Columns) {
    AudioConfigTable table;
    // Number cells may have spaces around them, lack the leading zero or use an exponent: " 1 "
    // reads as 1, .5 as 0.5 and 1e-1 as 0.1. An empty number cell reads as 0.
    auto outcome = ParseInto(table,
                             "#Id,Asset,Volume,Interval,Load\n"
                             "item_collect,audio/sfx/item_collect,0.8,0.05,TRUE\n"
                             "item_wrong,audio/sfx/item_wrong, 1 ,,false\n"
                             "bgm,audio/music/bgm,.5,1e-1,yes\n"
                             " spaced ,,,,\n");
    ASSERT_TRUE(outcome.raised.empty()) << outcome.raised;
    ASSERT_EQ(table.GetRowCount(), 4);
    auto collect = table.GetRowData("item_collect");
    ASSERT_NE(collect, nullptr);
    EXPECT_EQ(collect->Asset()->AssetBundlePath(), "audio/sfx");
    EXPECT_EQ(collect->Asset()->AssetName(), "item_collect");
    EXPECT_FLOAT_EQ(collect->Volume(), 0.8f);
    EXPECT_FLOAT_EQ(collect->Interval(), 0.05f);
    EXPECT_TRUE(collect->Load());
    auto wrong = table.GetRowData("item_wrong");
    EXPECT_FLOAT_EQ(wrong->Volume(), 1.f);
    EXPECT_EQ(wrong->Interval(), 0.f);
    EXPECT_FALSE(wrong->Load());
    auto bgm = table.GetRowData("bgm");
    EXPECT_FLOAT_EQ(bgm->Volume(), 0.5f);
    EXPECT_FLOAT_EQ(bgm->Interval(), 0.1f);
    EXPECT_FALSE(bgm->Load());                   // only "True" in any case is true
    auto spaced = table.GetRowData(" spaced ");  // keys are not trimmed
    ASSERT_NE(spaced, nullptr);
    EXPECT_EQ(spaced->Asset(), nullptr);
    EXPECT_EQ(spaced->Volume(), 0.f);
}

TEST(AudioTable, MissingKeyNamesTheTable) {
    AudioConfigTable table;
    ParseInto(table, "click,audio/sfx/click,1,0,\n");
    config_test::ErrorHook hook;
    EXPECT_EQ(table.GetRowData("boom"), nullptr);
    // The same wording as for the integer keys of the level table, with the string key put in
    // unquoted.
    EXPECT_EQ(hook.texts, std::vector<std::string>{"Can't get row data by key:boom Config:AudioConfig"});
}
