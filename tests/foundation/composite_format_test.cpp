// Composite formatting of texts: format items, alignment and the general text of numbers, in "en-US".
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "foundation/composite_format.h"

namespace {

using foundation::FormatArgument;
using foundation::FormatArguments;
using foundation::FormatComposite;

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits or underscores.
struct FormatCase {
    const char* name;
    const char* format;
    FormatArguments arguments;
    const char* text;
};

class CompositeFormat : public testing::TestWithParam<FormatCase> {};

// The whole result is compared, so padding, signs and literal text around an item count as much as
// the number itself.
TEST_P(CompositeFormat, Text) { EXPECT_EQ(FormatComposite(GetParam().format, GetParam().arguments), GetParam().text); }

// Rounding works on the exact value and goes away from zero on a tie: 0.125f is exactly 0.125 and
// gives 0.13, while 0.149 to one decimal gives 0.1, not the 0.2 that rounding through 0.15 would
// give. Hex follows the argument's width, so the int -1 gives eight F digits. The two-byte "é"
// counts as one character and gets two spaces in a field of three. Items that cannot be resolved
// stay in the text as written.
INSTANTIATE_TEST_SUITE_P(
    Items, CompositeFormat,
    testing::Values(
        FormatCase{"DigitsPadded", "{0:D3}", {7}, "007"}, FormatCase{"DigitsNegative", "{0:D3}", {-7}, "-007"},
        FormatCase{"DigitsLongerThanAsked", "{0:d2}", {12345}, "12345"},
        FormatCase{"DigitsOfAFloatIsItsText", "{0:D3}", {2.5f}, "2.5"},
        FormatCase{"GroupedNoDecimals", "{0:N0}", {1234567}, "1,234,567"},
        FormatCase{"GroupedDefaultDecimals", "{0:N}", {1234.5}, "1,234.50"},
        FormatCase{"GroupedNegative", "{0:N1}", {-987654.25}, "-987,654.3"},
        FormatCase{"GroupedRoundsHalfAwayFromZero", "{0:N0}", {2.5}, "3"},
        FormatCase{"GroupedCarriesIntoANewGroup", "{0:N0}", {999999.5}, "1,000,000"},
        FormatCase{"FixedDefaultDecimals", "{0:F}", {3}, "3.00"},
        FormatCase{"FixedOfAFloatUsesItsExactValue", "{0:F2}", {0.125f}, "0.13"},
        FormatCase{"FixedBelowHalfRoundsDown", "{0:F1}", {0.149}, "0.1"},
        FormatCase{"FixedOfTheLargestInteger", "{0:F0}", {std::numeric_limits<int64_t>::min()}, "-9223372036854775808"},
        FormatCase{"Percent", "{0:P1}", {0.1234}, "12.3%"},
        FormatCase{"HexOfTheValuesWidth", "{0:X}", {-1}, "FFFFFFFF"},
        FormatCase{"HexLowerPadded", "{0:x4}", {255}, "00ff"}, FormatCase{"RightAligned", "[{0,5}]", {42}, "[   42]"},
        FormatCase{"LeftAligned", "[{0,-5}]", {"ab"}, "[ab   ]"},
        FormatCase{"AlignedAndFormatted", "[{0,6:D3}]", {7}, "[   007]"},
        FormatCase{"AlignmentCountsCharactersNotBytes", "[{0,3}]", {"é"}, "[  é]"},
        FormatCase{"NarrowerAlignmentCutsNothing", "{0,2}", {"abcd"}, "abcd"},
        FormatCase{"TextIgnoresItsFormat", "{0:D3}", {"x"}, "x"},
        FormatCase{"Booleans", "{0} {1}", {true, false}, "True False"},
        FormatCase{"UnknownFormatIsTheGeneralText", "{0:Q}", {12}, "12"}, FormatCase{"Braces", "{{{0}}}", {1}, "{1}"},
        FormatCase{"UnknownIndexStaysAsWritten", "{2} {x} {", {"a"}, "{2} {x} {"},
        FormatCase{"BadAlignmentStaysAsWritten", "{0,x}", {"a"}, "{0,x}"},
        FormatCase{"FloatShortestForm", "{0} {1}", {0.1f, 1.f / 3}, "0.1 0.33333334"},
        FormatCase{"FloatNeverScientific", "{0} {1}", {1e10f, 1e-7f}, "10000000000 0.0000001"}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// The text is the shortest one that still identifies the value in its own type, written without an
// exponent: 0.1f gives "0.1", not the digits of its widened double. Infinity is given as a word.
TEST(GeneralNumberText, IsTheShortestFixedText) {
    EXPECT_EQ(foundation::GeneralNumberText(100000.f), "100000");
    EXPECT_EQ(foundation::GeneralNumberText(0.1f), "0.1");
    EXPECT_EQ(foundation::GeneralNumberText(-2.5), "-2.5");
    EXPECT_EQ(foundation::GeneralNumberText(std::numeric_limits<float>::infinity()), "Infinity");
}

}  // namespace
