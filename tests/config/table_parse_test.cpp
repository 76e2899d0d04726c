// The table dialect, seen through the level-stage table (two integer columns and a text column).

#include <gtest/gtest.h>

#include "config/config_fixtures.h"
#include "config/level_stage_config_table.h"

using App::Config::LevelStageConfigTable;
using config_test::ParseInto;

namespace {

// The rows as "id:level:reward", in file order.
std::vector<std::string> Dump(const LevelStageConfigTable& table) {
    std::vector<std::string> out;
    // The id printed is the key the table filed the row under, and the order is the one Rows()
    // yields, so comparing one vector checks keys, cells and order together.
    for (const auto& [key, row] : table.Rows()) {
        out.push_back(std::to_string(key) + ":" + std::to_string(row->Level()) + ":" + row->Reward());
    }
    return out;
}

}  // namespace

TEST(TableParse, LineEndsOfEveryKindGiveTheSameRows) {
    const std::vector<std::string> expected = {"1:3:a", "2:8:b"};
    // The fourth text has no header, two blank CRLF lines between its rows and no line end after
    // the last row. A blank line must not be taken for a row of one empty cell, which would have
    // the wrong count.
    for (std::string text : {"#Id,Level,Reward\n1,3,a\n2,8,b\n", "#Id,Level,Reward\r\n1,3,a\r\n2,8,b\r\n",
                             "#Id,Level,Reward\r1,3,a\r2,8,b\r", "1,3,a\n\r\n\r\n2,8,b"}) {
        LevelStageConfigTable table;
        auto outcome = ParseInto(table, text);
        EXPECT_TRUE(outcome.hookTexts.empty()) << text;
        EXPECT_TRUE(outcome.raised.empty()) << outcome.raised;
        EXPECT_EQ(Dump(table), expected) << text;
    }
}

TEST(TableParse, MarkerLinesAreSkippedAndOtherLinesAreData) {
    LevelStageConfigTable table;
    std::string text = "#names\n%types\n$notes\n?question\n";
    // The NUL is added as a counted string, because appending a literal that starts with "\0"
    // would stop at once and add nothing.
    text += std::string(1, '\0') + "nul\n";
    text += "1,3,first\n";
    auto outcome = ParseInto(table, text);
    EXPECT_TRUE(outcome.hookTexts.empty());
    EXPECT_EQ(Dump(table), std::vector<std::string>{"1:3:first"});

    // A line starting with a space is no marker line: it is data, and here the wrong shape.
    outcome = ParseInto(table, " #x\n1,3,first\n");
    EXPECT_EQ(outcome.hookTexts, std::vector<std::string>{"LevelStageConfig列数与原配置不符"});
    // The bad line comes first, so the good row after it is not read, and the row from the
    // previous parse is gone as well.
    EXPECT_EQ(table.GetRowCount(), 0);
}

TEST(TableParse, ByteOrderMarkBeforeAHeaderLineIsIgnored) {
    LevelStageConfigTable table;
    // The mark has to go before the marker test. Otherwise the line would not start with "#" and
    // would count as data, and its three cells would even pass the column count.
    auto outcome = ParseInto(table, "\xEF\xBB\xBF#Id,Level,Reward\n1,3,a\n");
    EXPECT_TRUE(outcome.hookTexts.empty());
    EXPECT_EQ(Dump(table), std::vector<std::string>{"1:3:a"});
}

TEST(TableParse, CellsAreSplitAtEveryCommaWithoutQuotingOrTrimming) {
    LevelStageConfigTable table;
    // A quoted comma still splits: four cells, the wrong count.
    auto outcome = ParseInto(table, "1,3,\"gold, gems\"\n");
    EXPECT_EQ(outcome.hookTexts, std::vector<std::string>{"LevelStageConfig列数与原配置不符"});
    EXPECT_EQ(table.GetRowCount(), 0);

    // Quotes and spaces stay part of the text. The comma that ends "3,9," opens a third, empty
    // cell, so that row has the right shape.
    outcome = ParseInto(table, "1,3,\"gold\"\n2,5, padded \n3,9,\n");
    EXPECT_TRUE(outcome.hookTexts.empty());
    EXPECT_EQ(Dump(table), (std::vector<std::string>{"1:3:\"gold\"", "2:5: padded ", "3:9:"}));
}

TEST(TableParse, WrongCellCountStopsTheParseAndKeepsEarlierRows) {
    LevelStageConfigTable table;
    // The trailing comma gives a fourth, empty cell.
    auto outcome = ParseInto(table, "1,3,a\n2,8,b,\n3,12,c\n");
    EXPECT_EQ(outcome.hookTexts, std::vector<std::string>{"LevelStageConfig列数与原配置不符"});
    // A wrong count is reported through the hook only; nothing is raised.
    EXPECT_TRUE(outcome.raised.empty());
    EXPECT_EQ(Dump(table), std::vector<std::string>{"1:3:a"});
}

TEST(TableParse, EmptyNumberCellsLeaveZero) {
    LevelStageConfigTable table;
    // Both integer cells are empty and read as 0 rather than as malformed numbers, so the row is
    // filed under key 0.
    auto outcome = ParseInto(table, ",,nothing\n");
    EXPECT_TRUE(outcome.raised.empty());
    EXPECT_EQ(Dump(table), std::vector<std::string>{"0:0:nothing"});
}

TEST(TableParse, ParsingReplacesThePreviousRows) {
    LevelStageConfigTable table;
    ParseInto(table, "1,3,a\n2,8,b\n");
    ParseInto(table, "7,40,z\n");
    EXPECT_EQ(Dump(table), std::vector<std::string>{"7:40:z"});
    // Empty text is a valid table without rows, and it still clears the old ones.
    ParseInto(table, "");
    EXPECT_EQ(table.GetRowCount(), 0);
}

TEST(TableParse, RowsKeepFileOrder) {
    LevelStageConfigTable table;
    ParseInto(table, "3,12,c\n1,3,a\n2,8,b\n");
    EXPECT_EQ(Dump(table), (std::vector<std::string>{"3:12:c", "1:3:a", "2:8:b"}));
}

TEST(TableParse, MissingRowLogsAndGivesNone) {
    LevelStageConfigTable table;
    ParseInto(table, "1,3,a\n");
    // The hook is set up after the parse, and the successful lookup adds no text, so the list
    // holds the failed lookup's message alone.
    config_test::ErrorHook hook;
    EXPECT_NE(table.GetRowData(1), nullptr);
    EXPECT_EQ(table.GetRowData(2), nullptr);
    EXPECT_EQ(hook.texts, std::vector<std::string>{"Can't get row data by key:2 Config:LevelStageConfig"});
}

TEST(TableParse, WithoutAHookErrorTextsAreDropped) {
    // Both the four-cell line and the lookup below have an error to report; with no logger set,
    // each must carry on without calling one.
    Tolmar::CSVConfig::ConfigBase::ErrorLogger = nullptr;
    LevelStageConfigTable table;
    table.ParseConfigure("1,3,a,extra\n");
    EXPECT_EQ(table.GetRowData(1), nullptr);
}
