// StringUtils: the compact number texts around their boundaries and the truncating rounding.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "widgets/string_utils.h"

namespace {

using App::UI::StringUtils;

struct CurrencyCase {
    const char* name;
    int64_t value;
    int digit;
    const char* text;
};

class FormatCurrency : public testing::TestWithParam<CurrencyCase> {};

TEST_P(FormatCurrency, Text) {
    EXPECT_EQ(StringUtils::FormatCurrency(GetParam().value, GetParam().digit), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, FormatCurrency,
    testing::Values(
        CurrencyCase{"Zero", 0, 1, "0"}, CurrencyCase{"JustBelowTenThousand", 9999, 1, "9999"},
        CurrencyCase{"TenThousand", 10000, 1, "10K"}, CurrencyCase{"TenThousandNoDigits", 10000, 0, "10K"},
        CurrencyCase{"Thousands", 123456, 1, "123.4K"}, CurrencyCase{"ThousandsTwoDigits", 123456, 2, "123.45K"},
        CurrencyCase{"ThousandsNoDigits", 123456, 0, "123K"}, CurrencyCase{"LastThousands", 9999999, 1, "9999.9K"},
        CurrencyCase{"TenMillion", 10000000, 1, "10M"}, CurrencyCase{"Millions", 98765432, 1, "98.7M"},
        CurrencyCase{"MoreMillions", 123456789, 1, "123.4M"}, CurrencyCase{"PastTheLastUnit", 20000000000, 1, "20000M"},
        // Round values past the last unit stay in plain digits, never "1e+05M".
        CurrencyCase{"RoundPastTheLastUnit", 100000000000, 1, "100000M"},
        CurrencyCase{"FarPastTheLastUnit", 1000000000000, 0, "1000000M"}, CurrencyCase{"NegativeSmall", -5, 1, "-5"},
        CurrencyCase{"NegativeLarge", -123456, 1, "-123456"}),
    [](const testing::TestParamInfo<CurrencyCase>& info) { return std::string(info.param.name); });

struct RoundCase {
    const char* name;
    float value;
    int digits;
    float result;
};

class Round : public testing::TestWithParam<RoundCase> {};

TEST_P(Round, TruncatesTowardsMinusInfinity) {
    EXPECT_FLOAT_EQ(StringUtils::Round(GetParam().value, GetParam().digits), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Values, Round,
                         testing::Values(RoundCase{"OneDigit", 12.345f, 1, 12.3f},
                                         RoundCase{"NegativeOneDigit", -1.25f, 1, -1.3f},
                                         RoundCase{"NoDigits", 12.9f, 0, 12.f},
                                         RoundCase{"NegativeNoDigits", -0.5f, 0, -1.f},
                                         RoundCase{"TwoDigits", 0.999f, 2, 0.99f}, RoundCase{"Whole", 7.f, 1, 7.f},
                                         RoundCase{"BeyondTheIntegerRange", 3e9f, 0, 2147483647.f}),
                         [](const testing::TestParamInfo<RoundCase>& info) { return std::string(info.param.name); });

}  // namespace
