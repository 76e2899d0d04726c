// The framework's cell value types and the composite format of error texts.

#include <gtest/gtest.h>

#include <set>

#include "config/config_base.h"
#include "config/config_error.h"
#include "config/value_configs.h"
#include "engine/core/random.h"
#include "support/log_capture.h"

using namespace Tolmar::CSVConfig;

TEST(ColorConfig, ThreeOrFourChannels) {
    // With three channels alpha becomes 1; a fourth part sets it.
    EXPECT_EQ(static_cast<engine::Color>(ColorConfig::Parse("1|0.5|0")), engine::Color(1, 0.5f, 0, 1));
    EXPECT_EQ(ColorConfig::Parse("0.1|0.2|0.3|0.4")._color, engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
    // Too few or too many parts, or empty text, give the clear colour instead of an exception.
    EXPECT_EQ(ColorConfig::Parse("1|1")._color, engine::Color::Clear());
    EXPECT_EQ(ColorConfig::Parse("1|1|1|1|1")._color, engine::Color::Clear());
    EXPECT_EQ(ColorConfig::Parse("")._color, engine::Color::Clear());
}

TEST(ColorConfig, APartThatIsNoNumberIsLoggedAndGivesTransparentBlack) {
    test::LogCapture log;
    // One unreadable part discards the whole colour: the leading 1 is not kept as red.
    EXPECT_EQ(ColorConfig::Parse("1|red|0")._color, engine::Color::Clear());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Errors()[0].starts_with("Parsing color config failed with exception:")) << log.Errors()[0];
}

TEST(ColorHexConfig, HtmlColoursWithOrWithoutHash) {
    EXPECT_EQ(ColorHexConfig::Parse("#FF0000")._color, engine::Color(1, 0, 0, 1));
    // Eight digits are read as red, green, blue, alpha: 00, FF, 00, 80 become 0, 255, 0, 128.
    EXPECT_EQ(ColorHexConfig::Parse("00FF0080")._color, engine::Color::FromBytes(0, 255, 0, 128));
    // Blank or unreadable text falls back to white here, whereas ColorConfig falls back to clear.
    EXPECT_EQ(ColorHexConfig::GetColor(ColorHexConfig::Parse("  ")), engine::Color::White());
    EXPECT_EQ(static_cast<engine::Color>(ColorHexConfig::Parse("#nothex")), engine::Color::White());
}

TEST(RangeIntConfig, SeparatorsAndMalformedText) {
    EXPECT_EQ(RangeIntConfig::Parse("2|5")._range, (std::array<int32_t, 2>{2, 5}));
    EXPECT_EQ(RangeIntConfig::Parse("-3:4")._range, (std::array<int32_t, 2>{-3, 4}));
    EXPECT_THROW(RangeIntConfig::Parse("1:2|3"), ConfigParseError);  // "|" wins: "1:2" is no integer
    EXPECT_THROW(RangeIntConfig::Parse("7"), ConfigParseError);
    EXPECT_THROW(RangeIntConfig::Parse("1|2|3"), ConfigParseError);
    EXPECT_THROW(RangeIntConfig::Parse("a|2"), ConfigParseError);
}

TEST(RangeIntConfig, RandomValuesCoverBothEnds) {
    // The fixed seed makes the draws repeatable, so the set of values seen cannot vary from run to
    // run.
    engine::Random::InitState(7);
    RangeIntConfig range = RangeIntConfig::Parse("1|3");
    std::set<int32_t> seen;
    for (int i = 0; i < 200; ++i) seen.insert(range.GetRandomValue());
    EXPECT_EQ(seen, (std::set<int32_t>{1, 2, 3}));
    EXPECT_EQ(RangeIntConfig::Parse("4|4").GetRandomValue(), 4);
    // The upper end is inclusive and here is the largest int32_t. Computing an exclusive bound as
    // upper + 1 in 32 bits would overflow, and a wrapped result would fall below 2147483646.
    RangeIntConfig top = RangeIntConfig::Parse("2147483646|2147483647");
    for (int i = 0; i < 20; ++i) EXPECT_GE(top.GetRandomValue(), 2147483646);
}

TEST(Pairs, ExactlyTwoNumbers) {
    EXPECT_EQ(IntPair::Parse("3;4", ';'), (IntPair{3, 4}));
    EXPECT_EQ(IntPair::Parse(" -3 ;4", ';'), (IntPair{-3, 4}));
    // A wrong number of parts gives the default pair rather than the parts that could be read.
    EXPECT_EQ(IntPair::Parse("3;4;5", ';'), IntPair{});
    EXPECT_EQ(IntPair::Parse("3", ';'), IntPair{});
    EXPECT_EQ(FloatPair::Parse("0.5_2"), (FloatPair{0.5f, 2.f}));
    EXPECT_EQ(FloatPair::Parse("0.5_2_1"), FloatPair{});
    // Text with the right number of parts but an unreadable number also gives the default pair,
    // and is quoted on standard output. In "0,5_1" the comma is no decimal point, so the first
    // part fails.
    testing::internal::CaptureStdout();
    EXPECT_EQ(IntPair::Parse("3;x", ';'), IntPair{});
    EXPECT_EQ(FloatPair::Parse("0,5_1"), FloatPair{});
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("\"3;x\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"0,5_1\""), std::string::npos) << out;
}

TEST(CompositeFormat, ReplacesIndexedItems) {
    EXPECT_EQ(ConfigBase::FormatComposite("{0}列数与原配置不符", {"LevelConfig"}), "LevelConfig列数与原配置不符");
    EXPECT_EQ(ConfigBase::FormatComposite("key:{0} Config:{1} again {0}", {"5", "X"}), "key:5 Config:X again 5");
    // Doubled braces become single ones, so "{{0}}" gives the text "{0}". "{1,4}" pads "b" on the
    // left to four characters, and the "D2" format has no effect on the text "a".
    EXPECT_EQ(ConfigBase::FormatComposite("{{0}} {1,4} {0:D2}", {"a", "b"}), "{0}    b a");
    // An index past the last argument, a name that is no number and an unclosed brace are left as
    // written; none of them raises an error.
    EXPECT_EQ(ConfigBase::FormatComposite("{2} {x} {", {"a"}), "{2} {x} {");
}
