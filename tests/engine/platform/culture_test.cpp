// The default culture and the percent format of the cultures the game names.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/platform/culture.h"

namespace {

using engine::platform::Culture;

// The value is a fraction, not a percentage: 0.1234 with two decimals must read 12.34% in en-US,
// and the invariant culture puts a space before the sign.
struct PercentCase {
    double value;
    int decimals;
    const char* enUS;
    const char* invariant;
};

void PrintTo(const PercentCase& c, std::ostream* out) { *out << c.value << " P" << c.decimals; }

class PercentFormatTest : public testing::TestWithParam<PercentCase> {};

TEST_P(PercentFormatTest, WritesTheValueTimesAHundredInTheCulturesPattern) {
    const PercentCase& c = GetParam();
    EXPECT_EQ(Culture::Get("en-US").FormatPercent(c.value, c.decimals), c.enUS);
    EXPECT_EQ(Culture::Invariant().FormatPercent(c.value, c.decimals), c.invariant);
}

INSTANTIATE_TEST_SUITE_P(
    Values, PercentFormatTest,
    testing::Values(PercentCase{0.1234, 2, "12.34%", "12.34 %"}, PercentCase{0, 2, "0.00%", "0.00 %"},
                    PercentCase{1, 0, "100%", "100 %"}, PercentCase{0.5, 1, "50.0%", "50.0 %"},
                    PercentCase{-0.25, 2, "-25.00%", "-25.00 %"}, PercentCase{-0.00001, 2, "0.00%", "0.00 %"},
                    PercentCase{12.3456, 2, "1,234.56%", "1,234.56 %"},
                    PercentCase{12345.678, 0, "1,234,568%", "1,234,568 %"},
                    PercentCase{0.99999, 2, "100.00%", "100.00 %"},
                    PercentCase{std::numeric_limits<double>::quiet_NaN(), 2, "NaN", "NaN"},
                    PercentCase{-std::numeric_limits<double>::infinity(), 2, "-Infinity", "-Infinity"}));

TEST(CultureTest, TheDefaultIsTheOneSetLast) {
    Culture::SetDefaultThreadCurrentCulture(Culture::Get("en-US"));
    EXPECT_EQ(Culture::DefaultThreadCurrentCulture().Name(), "en-US");
    // Leaves the invariant culture as the default, so en-US does not carry over into tests that
    // run later in the same process.
    Culture::SetDefaultThreadCurrentCulture(Culture::Invariant());
}

TEST(CultureTest, AnUnknownCultureIsRefused) { EXPECT_THROW(Culture::Get("xx-YY"), std::invalid_argument); }

}  // namespace
