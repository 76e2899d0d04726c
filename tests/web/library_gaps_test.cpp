// The web build's stand-ins for what its standard library lacks (web/shims), checked natively against the
// standard library that has them: the same answers for the same input.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "../../web/shims/charconv_float.h"
#include "../../web/shims/unique_for_overwrite.h"

namespace {

// F picks the overload, so a float is written with the digits a float needs: 0.1f gives "0.1",
// while the same value widened to double would need "0.10000000149011612".
template <class F>
std::string ShimText(F value) {
    // The shortest text of a double has at most 24 characters, as in "-2.2250738585072014e-308",
    // so 64 bytes leave room. Since to_chars writes no terminating zero, the string is cut at
    // result.ptr.
    char buffer[64];
    auto result = findscape_shims::to_chars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(buffer, result.ptr);
}

template <class F>
std::string StdText(F value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Plain to_chars takes the shorter of fixed and scientific, and fixed on a tie. These values lie
// on both sides of that choice: 100.0 stays "100", 1e5 becomes "1e+05" (5 characters against 6),
// and 0.000123 ties at 8 and stays fixed. Signed zero, the smallest subnormal, the largest double
// and the infinities cover the ends of the range.
const std::vector<double> kNumbers = {0.0,
                                      -0.0,
                                      1.0,
                                      -1.5,
                                      0.1,
                                      0.3,
                                      100.0,
                                      1e5,
                                      123456.0,
                                      1e6,
                                      1e15,
                                      1e16,
                                      1e17,
                                      1e21,
                                      1e22,
                                      1e-5,
                                      1e-7,
                                      0.000123,
                                      3.14159265358979,
                                      2.5e-300,
                                      6.02214076e23,
                                      1.0 / 3,
                                      2.0 / 3,
                                      5e-324,
                                      std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity()};

TEST(LibraryGaps, ShortestDoubleTextIsTheStandardOne) {
    for (double value : kNumbers) EXPECT_EQ(ShimText(value), StdText(value)) << value;
}

TEST(LibraryGaps, ShortestFloatTextIsTheStandardOne) {
    // Narrowing makes new cases of the same list: 2.5e-300 and 5e-324 lie below the smallest float
    // and become zero.
    for (double number : kNumbers) {
        const auto value = static_cast<float>(number);
        EXPECT_EQ(ShimText(value), StdText(value)) << value;
    }
    // Floats at their own limits: 16777216 is 2^24, above which neighbouring floats are 2 apart,
    // and 1e-45f is the smallest subnormal.
    for (float value : {0.7f, 1.1f, 16777216.f, 3.4e38f, 1e-45f, 0.333333343f})
        EXPECT_EQ(ShimText(value), StdText(value));
}

TEST(LibraryGaps, ShortestTextReadsBackAsTheSameValue) {
    // A fixed seed and a linear congruential step, wrapping modulo 2^64, give the same 2000 bit
    // patterns in each run, so a failure can be repeated.
    uint64_t bits = 0x9e3779b97f4a7c15;
    for (int i = 0; i < 2000; ++i) {
        bits = bits * 6364136223846793005 + 1442695040888963407;
        double value;
        // Copying raw bits spreads the values over the whole exponent range, subnormals included,
        // where a uniform range of doubles would hardly reach the tiny ones.
        std::memcpy(&value, &bits, sizeof value);
        // Patterns with all exponent bits set are infinity or NaN; a NaN equals nothing, itself
        // included, so the read-back comparison would fail.
        if (!std::isfinite(value)) continue;
        const std::string text = ShimText(value);
        EXPECT_EQ(text, StdText(value));
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    }
}

TEST(LibraryGaps, EveryFormatWritesTheStandardText) {
    const std::vector<double> values = {0.0, -2.5, 0.1, 1e-5, 123456789.0, 1e21, 1e-300, 5e-324, 1.0 / 3, 1e100};
    for (double value : values) {
        for (auto format : {std::chars_format::fixed, std::chars_format::scientific, std::chars_format::general}) {
            // The longest text here is 1e100 in fixed format with precision 1074: 101 digits, the
            // point and 1074 decimals make 1176 characters, which fit in 1500. A larger value or
            // precision needs this sum done again.
            char shim[1500], standard[1500];
            auto a = findscape_shims::to_chars(shim, shim + sizeof shim, value, format);
            auto b = std::to_chars(standard, standard + sizeof standard, value, format);
            EXPECT_EQ(std::string(shim, a.ptr), std::string(standard, b.ptr))
                << value << " format " << static_cast<int>(format);
            EXPECT_EQ(ShimText(static_cast<float>(value)), StdText(static_cast<float>(value)));
            // Precision 0 tests rounding of ties, as -2.5 lies halfway between two integers. 1074
            // is the number of decimals that write 5e-324, which is 2^-1074, exactly in fixed
            // format.
            for (int precision : {0, 3, 17, 1074}) {
                a = findscape_shims::to_chars(shim, shim + sizeof shim, value, format, precision);
                b = std::to_chars(standard, standard + sizeof standard, value, format, precision);
                EXPECT_EQ(std::string(shim, a.ptr), std::string(standard, b.ptr))
                    << value << " precision " << precision;
            }
        }
    }
}

TEST(LibraryGaps, TextTooLongForTheBufferIsRefused) {
    // "0.125" needs five characters and its scientific form more, so three bytes cannot hold
    // either.
    char buffer[3];
    auto result = findscape_shims::to_chars(buffer, buffer + sizeof buffer, 0.125);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
}

TEST(LibraryGaps, ReadingANumberStopsWhereTheStandardOneStops) {
    // Some texts are numbers only in part: "1e" and "1e+" stop after the 1, "2E-2x" before the x,
    // and "0x10" after the 0. A leading plus or space is no number for from_chars, though strtod
    // takes both.
    const std::vector<std::string> texts = {
        "1.5", "-2",   "0.1",   ".5",     "5.",     "1e3",   "1e",           "1e+",       "2E-2x", "12abc",
        "-",   "+1",   " 1",    "",       ".",      "-.",    "inf",          "-infinity", "nan",   "nan(0x1)",
        "INF", "0x10", "1e400", "-1e400", "1e-400", "00012", "3.4028236e38", "1.17e-38"};
    for (const std::string& text : texts) {
        const char* first = text.data();
        const char* last = text.data() + text.size();
        // 7 marks an untouched result, since none of the texts reads as 7. It shows below that a
        // failed read left the variable alone.
        double shimDouble = 7, stdDouble = 7;
        auto shimD = findscape_shims::from_chars(first, last, shimDouble);
        auto stdD = std::from_chars(first, last, stdDouble);
        EXPECT_EQ(shimD.ptr - first, stdD.ptr - first) << '"' << text << '"';
        EXPECT_EQ(shimD.ec, stdD.ec) << '"' << text << '"';
        // NaN is left out because it never compares equal; for it the end position and error code
        // are the test.
        if (stdD.ec == std::errc() && !std::isnan(stdDouble)) {
            EXPECT_EQ(shimDouble, stdDouble) << text;
        }
        if (stdD.ec != std::errc()) {
            EXPECT_EQ(shimDouble, 7) << text;
        }

        // Floats are read on their own because their range differs: "3.4028236e38" is an ordinary
        // double but rounds past the largest float.
        float shimFloat = 7, stdFloat = 7;
        auto shimF = findscape_shims::from_chars(first, last, shimFloat);
        auto stdF = std::from_chars(first, last, stdFloat);
        EXPECT_EQ(shimF.ptr - first, stdF.ptr - first) << '"' << text << '"';
        EXPECT_EQ(shimF.ec, stdF.ec) << '"' << text << '"';
        if (stdF.ec == std::errc() && !std::isnan(stdFloat)) {
            EXPECT_EQ(shimFloat, stdFloat) << text;
        }
    }
}

TEST(LibraryGaps, UniqueForOverwriteMakesArraysAndObjects) {
    auto bytes = findscape_shims::make_unique_for_overwrite<uint8_t[]>(1 << 20);
    // The elements start with indeterminate values, so only the two written here are read. Taking
    // the first and last of the 1 MiB array touches both ends of the allocation.
    bytes[0] = 1;
    bytes[(1 << 20) - 1] = 2;
    EXPECT_EQ(bytes[0] + bytes[(1 << 20) - 1], 3);
    auto text = findscape_shims::make_unique_for_overwrite<std::string>();
    EXPECT_TRUE(text->empty());  // a class type is still constructed
}

}  // namespace
