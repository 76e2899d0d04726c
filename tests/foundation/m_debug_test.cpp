/*
 * Values are turned into text, wrapped in colour and style tags, optionally prefixed with a #tag#,
 * and written as one log line. The plain tests check the text builders directly; the MDebugLog
 * fixture captures the log and checks the finished lines, their level and their closing newline.
 * The dump functions combine the same pieces, a title, one entry per element and an end title, so
 * a change to title or value text shows up in most of the expected dumps. The stopwatch keeps its
 * time between calls.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/m_debug.h"
#include "support/log_capture.h"

namespace {

using Color = MDebug::Color;
using engine::LogLevel;

// The closing line of the dumps: a level 0 title with 16 signs on each side.
const std::string kEnd = "<color=green>================End================</color>";

// The macro supplies the JSON conversion that the dumps read. The JSON object sorts its keys, so
// the members come out as level, name, speed and not in declared order.
struct Hero {
    std::string name;
    int level = 0;
    float speed = 0;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(Hero, name, level, speed)
};

TEST(MDebug, MessageNestsColourInBoldInItalic) {
    struct Case {
        bool bold, italic;
        const char* expected;
    };
    for (Case c :
         {Case{false, false, "<color=red>hi</color>"}, Case{true, false, "<b><color=red>hi</color></b>"},
          Case{false, true, "<i><color=red>hi</color></i>"}, Case{true, true, "<i><b><color=red>hi</color></b></i>"}}) {
        EXPECT_EQ(MDebug::Message("hi", Color::red, c.bold, c.italic), c.expected);
    }
    // Without further arguments the text is neither bold nor italic, and the colour is green.
    EXPECT_EQ(MDebug::Message(42, Color::cyan), "<color=cyan>42</color>");
    EXPECT_EQ(MDebug::Message(std::string("x")), "<color=green>x</color>");
}

TEST(MDebug, TitlesRuleBothSidesAndIndentByLevel) {
    EXPECT_EQ(MDebug::Title("End", 0, Color::green), kEnd);
    // Each level adds two spaces in front and takes two signs off each side: level 1 has 2 spaces
    // and 14 signs, and level 8 has 16 spaces and no signs left.
    EXPECT_EQ(MDebug::Title("End", 1, Color::green), "<color=green>  ==============End==============</color>");
    EXPECT_EQ(MDebug::Title("T", 8, Color::blue), "<color=blue>                T</color>");
}

TEST(MDebug, SpacesAndCharacters) {
    EXPECT_EQ(MDebug::Space(3), "   ");
    EXPECT_EQ(MDebug::Space(0), "");
    // Counts below zero give an empty text, just like zero.
    EXPECT_EQ(MDebug::Space(-2), "");
    EXPECT_EQ(MDebug::Character(4), "====");
    // The count is of repetitions, not characters, so 2 of "-+" gives four characters.
    EXPECT_EQ(MDebug::Character(2, "-+"), "-+-+");
    EXPECT_EQ(MDebug::Character(-1), "");
}

TEST(MDebug, ValueToStringUsesOwnTextForSimpleValuesAndJsonOtherwise) {
    EXPECT_EQ(MDebug::ValueToString(nullptr), "null");
    EXPECT_EQ(MDebug::ValueToString(std::optional<int>{}), "null");
    EXPECT_EQ(MDebug::ValueToString(std::shared_ptr<int>{}), "null");
    // The cast picks the C string overload; a bare nullptr would have a type of its own and test
    // another path.
    EXPECT_EQ(MDebug::ValueToString(static_cast<const char*>(nullptr)), "null");
    // A filled pointer shows the value it points to, not its address.
    EXPECT_EQ(MDebug::ValueToString(std::make_shared<int>(3)), "3");
    EXPECT_EQ(MDebug::ValueToString(-7), "-7");
    EXPECT_EQ(MDebug::ValueToString(int64_t{9000000000}), "9000000000");
    EXPECT_EQ(MDebug::ValueToString(true), "True");
    EXPECT_EQ(MDebug::ValueToString(false), "False");
    EXPECT_EQ(MDebug::ValueToString(1.5f), "1.5");
    // A float keeps its short text; widened to double first, it would show digits after 0.1 that
    // nobody wrote.
    EXPECT_EQ(MDebug::ValueToString(0.1f), "0.1");
    EXPECT_EQ(MDebug::ValueToString(0.25), "0.25");
    EXPECT_EQ(MDebug::ValueToString("text"), "text");
    // A string on its own is not JSON, so its quotes are neither escaped nor surrounded by others.
    // Inside a container or object it is JSON and gets them.
    EXPECT_EQ(MDebug::ValueToString(std::string("a \"b\"")), "a \"b\"");
    EXPECT_EQ(MDebug::ValueToString(std::vector<int>{1, 2}), "[1,2]");
    EXPECT_EQ(MDebug::ValueToString(std::map<std::string, bool>{{"on", true}}), "{\"on\":true}");
    EXPECT_EQ(MDebug::ValueToString(Hero{"Ann", 3, 1.5f}), "{\"level\":3,\"name\":\"Ann\",\"speed\":1.5}");
}

class MDebugLog : public testing::Test {
protected:
    // The one line written, checked for its level.
    std::string Line(LogLevel level = LogLevel::Log) {
        // The expectations here do not stop the function, since a fatal assertion cannot be used
        // where a value is returned; the check for an empty log below therefore guards the access
        // to the first line.
        EXPECT_EQ(log.lines.size(), 1u);
        if (log.lines.empty()) return {};
        EXPECT_EQ(log.lines[0].level, level);
        std::string message = log.lines[0].message;
        // Taking the line empties the capture, so several calls can be checked in one test, each
        // against its own output.
        log.lines.clear();
        return message;
    }
    test::LogCapture log;
};

TEST_F(MDebugLog, LinesWithAndWithoutTags) {
    // With two texts the first is the tag; a text followed by a colour has no tag, and a text
    // followed by another value is a tag again.
    MDebug::Log("net", "x", Color::white);
    EXPECT_EQ(Line(), "#net#<color=white>x</color>\n");
    MDebug::Log("x", Color::red);
    EXPECT_EQ(Line(), "<color=red>x</color>\n");
    MDebug::Log(std::string("tag"), 5);
    EXPECT_EQ(Line(), "#tag#<color=green>5</color>\n");
    // The text goes out without colour here, and an empty tag leaves out the # signs altogether.
    MDebug::_log("raw", "", LogLevel::Warning);
    EXPECT_EQ(Line(LogLevel::Warning), "raw\n");
}

TEST_F(MDebugLog, LevelsAndStyles) {
    MDebug::LogError("bad");
    EXPECT_EQ(Line(LogLevel::Error), "bad\n");
    // The line goes out at the ordinary Log level; only its tag and yellow colour mark it as a
    // warning. LogError does the reverse: it sets the level and adds no colour.
    MDebug::LogWarning("careful");
    EXPECT_EQ(Line(LogLevel::Log), "#Warning#<color=yellow>careful</color>\n");
    MDebug::LogBold("b", Color::black);
    EXPECT_EQ(Line(), "<b><color=black>b</color></b>\n");
    MDebug::LogItalic("i", Color::blue);
    EXPECT_EQ(Line(), "<i><color=blue>i</color></i>\n");
    MDebug::LogBoldItalic("bi", Color::cyan);
    EXPECT_EQ(Line(), "<i><b><color=cyan>bi</color></b></i>\n");
    MDebug::LogTitle("End");
    EXPECT_EQ(Line(), kEnd + "\n");
}

TEST_F(MDebugLog, AssertLogsItsMessageAndThrows) {
    EXPECT_THROW(MDebug::Assert(false, "broken"), std::exception);
    EXPECT_EQ(Line(LogLevel::Assert), "#Assert#broken\n");
    // With an empty message a failed assertion still throws but writes no line.
    EXPECT_THROW(MDebug::Assert(false, ""), std::exception);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_NO_THROW(MDebug::Assert(true, "fine"));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(MDebugLog, TheEngineLogSwitchDoesNotFilterIt) {
    // The switch is global state, so it is turned back on before the checks; otherwise later tests
    // would run with the engine's log silenced.
    engine::Debug::SetEnabled(false);
    MDebug::Log("x");
    MDebug::LogError("y");
    MDebug::LogArray(std::vector<int>{1});
    EXPECT_THROW(MDebug::Assert(false, "z"), std::exception);
    engine::Debug::Log("an ordinary engine line stays silenced");
    engine::Debug::SetEnabled(true);
    // Four lines: one each from Log, LogError, LogArray and Assert. The engine's own line is
    // missing.
    ASSERT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(log.lines[0].message, "<color=green>x</color>\n");
    EXPECT_EQ(log.lines[1].level, LogLevel::Error);
    EXPECT_EQ(log.lines[3].message, "#Assert#z\n");
}

TEST_F(MDebugLog, ArrayAndLineDumps) {
    // Without a title of its own the dump is named after the element type, as in "int List".
    MDebug::LogArray(std::vector<int>{4, 5}, "t");
    EXPECT_EQ(Line(), "#t#<color=green>================int List================</color>\n0==>4\n1==>5\n" + kEnd + "\n");
    MDebug::LogLine(std::vector<int>{4, 5});
    EXPECT_EQ(Line(), "<color=green>================int List================</color>\n4,5,\n" + kEnd + "\n");
    MDebug::LogLine(std::vector<std::string>{"a", "b"}, "Names", "t");
    EXPECT_EQ(Line(), "#t#<color=green>================Names================</color>\na,b,\n" + kEnd + "\n");
    // Empty containers write nothing in these five dumps, not even a title.
    MDebug::LogArray(std::vector<int>{});
    MDebug::LogLine(std::vector<int>{}, "Names");
    MDebug::LogList2(std::vector<std::vector<int>>{});
    MDebug::LogDict(std::map<int, int>{});
    MDebug::LogObjects(std::vector<Hero>{});
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(MDebugLog, ListDumps) {
    MDebug::LogList(std::vector<std::vector<int>>{{1, 2}, {}}, "Rows");
    EXPECT_EQ(Line(), "<color=green>================Rows================</color>\n\n0==>[1,2]\n1==>[]\n" + kEnd + "\n");
    MDebug::LogList(std::vector<std::string>{"a b"}, "Texts");
    EXPECT_EQ(Line(), "<color=green>================Texts================</color>\n\n0==>a b\n" + kEnd + "\n");
    // LogList differs from the others: an empty list still gives a line, with a yellow title built
    // from the element type and without the title passed in or the end line.
    MDebug::LogList(std::vector<int>{}, "ignored", "t");
    EXPECT_EQ(Line(), "#t#<color=yellow>================int List================</color>\n\n\n");
    // Each entry is labelled with row and column, so the 3 in the second row is "1,0".
    MDebug::LogList2(std::vector<std::vector<int>>{{1, 2}, {3}});
    EXPECT_EQ(Line(), "<color=green>================int List================</color>\n0,0==>1\n0,1==>2\n1,0==>3\n" +
                          kEnd + "\n");
}

TEST_F(MDebugLog, DictDumpInMapOrder) {
    // The map orders its keys, so 1 comes before 2 although it was added second. The title names
    // the value type, not the key type.
    MDebug::LogDict(std::map<int, std::string>{{2, "two"}, {1, "one"}}, "d");
    EXPECT_EQ(Line(),
              "#d#<color=green>================basic_string Dict================</color>\n\n1==>one\n2==>two\n" + kEnd +
                  "\n");
}

TEST_F(MDebugLog, ObjectDumps) {
    // Each member takes a line indented by four spaces, in key order. The speed of 0.1f must read
    // 0.1 even though the values pass through JSON.
    const std::string members =
        "    <b><color=green>level : </color></b>3\n"
        "    <b><color=green>name : </color></b>Ann\n"
        "    <b><color=green>speed : </color></b>0.1\n";
    Hero ann{"Ann", 3, 0.1f};
    EXPECT_EQ(MDebug::ObjectMessage(ann), members);
    MDebug::LogObject(ann, "o", Color::red);
    EXPECT_EQ(Line(), "#o#<b><color=red>Hero</color></b>\n" + members + "\n");
    // Each object gets a level 1 title made of the type and its index, and the end title closes
    // the whole dump once.
    MDebug::LogObjects(std::vector<Hero>{ann, ann});
    EXPECT_EQ(Line(),
              "<color=green>================Hero List================</color>\n"
              "<color=green>  ==============Hero_0==============</color>\n" +
                  members + "\n<color=green>  ==============Hero_1==============</color>\n" + members + "\n" + kEnd +
                  "\n");
}

TEST(MDebug, AStoppedWatchKeepsItsTime) {
    MDebug::WatchRStart();
    int64_t first = MDebug::WatchEnd();
    EXPECT_GE(first, 0);
    // The volatile variable keeps the compiler from removing the loop, so some time really passes
    // between the two readings.
    volatile unsigned spin = 0;
    for (unsigned i = 0; i < 100000; ++i) spin = spin + i;
    EXPECT_EQ(MDebug::WatchEnd(), first);
    // Starting again continues from the time already counted; from zero, the next reading could be
    // lower than the first.
    MDebug::WatchStart();
    EXPECT_GE(MDebug::WatchEnd(), first);
}

}  // namespace
