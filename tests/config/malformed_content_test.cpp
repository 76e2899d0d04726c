// What each kind of bad content does: which text reaches the error hook, whether the parse raises (the
// file then fails to load), and what was kept.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "config/ad_const.h"
#include "config/audio_config_table.h"
#include "config/config_fixtures.h"
#include "config/game_play_const.h"
#include "config/game_view_const.h"
#include "config/level_config_table.h"
#include "config/level_stage_config_table.h"

using namespace App::Config;
using Tolmar::CSVConfig::ConfigBase;

namespace {

// Runs a list of bad and borderline contents through the config classes. Each entry carries a
// factory, a text and the expected outcome; the one test body builds a fresh object, parses the
// text through ParseInto and compares the hook text, the raised text and, where asked, what the
// object kept. There are two separate routes for errors: a wrong number of cells calls the hook
// and the parse returns, while an unreadable value or a duplicate key raises. Factories and
// readers work on ConfigBase, so tables and constants can share one list.
struct Case {
    const char* name;
    // A factory and not an object, because GoogleTest copies its parameters, which a unique_ptr
    // member would forbid, and because each test needs a config that has not been parsed into yet.
    std::function<std::unique_ptr<ConfigBase>()> create;
    std::string text;
    std::string hookText;  // expected single hook text, or empty for none
    std::string raised;    // expected part of the raised error, or empty when the parse must return
    // The count of rows (tables) or a chosen constant after the parse; -1 to skip.
    std::function<int(const ConfigBase&)> kept;
    // Compared only when kept holds a function; an empty kept is what skips the check.
    int expectedKept = -1;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// The lambda returns a unique_ptr<T>, which std::function converts to the base pointer, so T has
// to derive from ConfigBase.
template <class T>
std::function<std::unique_ptr<ConfigBase>()> Make() {
    return [] { return std::make_unique<T>(); };
}

// The cast is not checked at run time, so T must be the class that the same case passes to Make;
// any other pairing is undefined behaviour.
template <class T>
std::function<int(const ConfigBase&)> RowCount() {
    return [](const ConfigBase& c) { return static_cast<const T&>(c).GetRowCount(); };
}

// Fits only cases made with Make<GamePlayConst>, for the same reason as RowCount.
std::function<int(const ConfigBase&)> Tip() {
    return [](const ConfigBase& c) { return static_cast<const GamePlayConst&>(c).TipConsume(); };
}

// Fits only cases made with Make<AdConst>.
std::function<int(const ConfigBase&)> Banner() {
    return [](const ConfigBase& c) { return static_cast<const AdConst&>(c).BannerAdStartLevel(); };
}

const std::string kLevelHead = "#Id,Scene,TargetSequence,TargetSegment\n1,levels/a/A,1|2|3,3\n";

// A line with the wrong number of cells ends a table parse but keeps the rows before it: in the
// first case row 1 stays, and the well-formed row 3 after the short line is not read. A constant
// file keeps nothing in that situation, so Tip gives 0 although the TipConsume line itself is
// good. Columns in the messages count from 1, so x2 in the Id cell is column 1.
std::vector<Case> Cases() {
    // Integer cells accept outer spaces and one sign, so " +50 " gives 50, and -2147483648 still
    // fits while 2147483648 raises. An empty table Id reads as 0, which is why two of them clash
    // as key 0, but an empty constant value raises. The value of an unknown constant is never
    // converted, so abc does no harm there. A volume written 0,5 makes six cells and is reported
    // as a column mismatch, not as a bad number.
    return {
        {"level line too short", Make<LevelConfigTable>(), kLevelHead + "2,levels/b/B,1|2\n3,levels/c/C,1,1\n",
         "LevelConfig列数与原配置不符", "", RowCount<LevelConfigTable>(), 1},
        {"level line with trailing comma", Make<LevelConfigTable>(), kLevelHead + "2,levels/b/B,1|2,2,\n",
         "LevelConfig列数与原配置不符", "", RowCount<LevelConfigTable>(), 1},
        {"level id not a number", Make<LevelConfigTable>(), kLevelHead + "x2,levels/b/B,1,1\n", "",
         "LevelConfig line 3, column 1: \"x2\" is not a 32-bit integer", nullptr},
        {"level id with a fraction", Make<LevelConfigTable>(), kLevelHead + "2.0,levels/b/B,1,1\n", "",
         "\"2.0\" is not a 32-bit integer", nullptr},
        {"level id beyond 32 bits", Make<LevelConfigTable>(), kLevelHead + "2147483648,levels/b/B,1,1\n", "",
         "\"2147483648\" is not a 32-bit integer", nullptr},
        {"level id with inner space", Make<LevelConfigTable>(), kLevelHead + "2 3,levels/b/B,1,1\n", "",
         "\"2 3\" is not a 32-bit integer", nullptr},
        {"level id in hexadecimal", Make<LevelConfigTable>(), kLevelHead + "0x2,levels/b/B,1,1\n", "",
         "\"0x2\" is not a 32-bit integer", nullptr},
        {"level id with two signs", Make<LevelConfigTable>(), kLevelHead + "+-2,levels/b/B,1,1\n", "",
         "\"+-2\" is not a 32-bit integer", nullptr},
        {"target list piece not a number", Make<LevelConfigTable>(), kLevelHead + "2,levels/b/B,1|b|3,3\n", "",
         "LevelConfig line 3, column 3: \"b\" is not a 32-bit integer", nullptr},
        {"segment list piece not a number", Make<LevelConfigTable>(), kLevelHead + "2,levels/b/B,1|2,1;1\n", "",
         "LevelConfig line 3, column 4: \"1;1\"", nullptr},
        {"duplicate level id", Make<LevelConfigTable>(), kLevelHead + "1,levels/b/B,4,1\n", "",
         "LevelConfig line 3: duplicate key \"1\"", nullptr},
        {"empty level ids twice are a duplicate 0", Make<LevelConfigTable>(), ",levels/a/A,1,1\n,levels/b/B,2,1\n", "",
         "duplicate key \"0\"", nullptr},
        {"stage level not a number", Make<LevelStageConfigTable>(), "1,three,gift\n", "",
         "LevelStageConfig line 1, column 2: \"three\" is not a 32-bit integer", nullptr},
        {"audio volume not a number", Make<AudioConfigTable>(), "click,audio/sfx/click,loud,0,True\n", "",
         "AudioConfig line 1, column 3: \"loud\" is not a number", nullptr},
        {"audio volume with a decimal comma splits the line", Make<AudioConfigTable>(),
         "click,audio/sfx/click,0,5,0,True\n", "AudioConfig列数与原配置不符", "", RowCount<AudioConfigTable>(), 0},
        {"audio interval infinite", Make<AudioConfigTable>(), "click,audio/sfx/click,1,inf,True\n", "",
         "\"inf\" is not a number", nullptr},
        {"duplicate audio key", Make<AudioConfigTable>(), "click,audio/a/a,1,0,\nclick,audio/b/b,1,0,\n", "",
         "AudioConfig line 2: duplicate key \"click\"", nullptr},
        {"audio line of four fields", Make<AudioConfigTable>(), "ok,audio/a/a,1,0,\nclick,audio/b/b,1,0\n",
         "AudioConfig列数与原配置不符", "", RowCount<AudioConfigTable>(), 1},
        {"constant value not a number", Make<GamePlayConst>(), "TipConsume,fifty,hint\n", "",
         "GamePlayConst line 1, TipConsume: \"fifty\" is not a 32-bit integer", nullptr},
        {"constant value empty", Make<GamePlayConst>(), "TipConsume,,hint\n", "", "\"\" is not a 32-bit integer",
         nullptr},
        {"duplicate constant key", Make<GamePlayConst>(), "TipConsume,5,a\nTipConsume,6,b\n", "",
         "GamePlayConst line 2: duplicate key \"TipConsume\"", nullptr},
        {"constant line of two cells sets nothing", Make<GamePlayConst>(),
         "TipConsume,50,hint\nSegmentAdRewardCount,60\n", "CommonConst列数不符", "", Tip(), 0},
        {"constant value with spaces and sign", Make<GamePlayConst>(), "TipConsume, +50 ,hint\n", "", "", Tip(), 50},
        {"unknown constant value is not read", Make<GamePlayConst>(), "Unknown,abc,x\nTipConsume,5,hint\n", "", "",
         Tip(), 5},
        {"ad level at the bottom of 32 bits", Make<AdConst>(), "BannerAdStartLevel,-2147483648,x\n", "", "", Banner(),
         INT32_MIN},
        {"ad level beyond 32 bits", Make<AdConst>(), "BannerAdStartLevel,99999999999,x\n", "",
         "\"99999999999\" is not a 32-bit integer", nullptr},
        {"view constant without a slash is accepted", Make<GameViewConst>(), "TargetClickEffect,nowhere,x\n", "", "",
         nullptr},
    };
}

class MalformedContent : public testing::TestWithParam<Case> {};

TEST_P(MalformedContent, HasItsMessageAndOutcome) {
    const Case& c = GetParam();
    std::unique_ptr<ConfigBase> config = c.create();
    // A raise comes back as text in outcome.raised, so the checks below also run for contents that
    // fail to parse.
    config_test::ParseOutcome outcome = config_test::ParseInto(*config, c.text);
    if (c.hookText.empty()) {
        // The streamed part is evaluated only if the expectation fails, which means the list has
        // an element for front() to return.
        EXPECT_TRUE(outcome.hookTexts.empty()) << outcome.hookTexts.front();
    } else {
        // Comparing the whole list also requires that the hook was called exactly once.
        EXPECT_EQ(outcome.hookTexts, std::vector<std::string>{c.hookText});
    }
    if (c.raised.empty()) {
        EXPECT_TRUE(outcome.raised.empty()) << outcome.raised;
    } else {
        // Matched as a part, so a case may leave out the class, line and column in front of the
        // message, as the one for "2.0" does.
        EXPECT_NE(outcome.raised.find(c.raised), std::string::npos) << "raised: " << outcome.raised;
    }
    if (c.kept) {
        EXPECT_EQ(c.kept(*config), c.expectedKept);
    }
}

// GoogleTest allows only letters, digits and underscores here and needs unique names. "level id
// beyond 32 bits" becomes level_id_beyond_32_bits, so two case names must not differ in
// punctuation alone.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedContent, testing::ValuesIn(Cases()), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
});

}  // namespace
