/*
 * Table texts are parsed into DateTime values, formatted back and counted in seconds. The three
 * fixed-format parsers take a receiver and return it when the text cannot be read, whereas
 * GetDateTimeByString has no receiver and falls back to the current time. Mismatches are reported
 * through the log, so the tests capture it and check both the returned value and the lines
 * written.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "foundation/date_time_extension.h"
#include "support/log_capture.h"

namespace {

using Tolmar::Extension::DateTime;
using Tolmar::Extension::DateTimeExtension;
using Tolmar::Extension::DateTimeKind;

// Its date and time differ from those of the parsed texts, so a result equal to it can only be the
// fallback.
const DateTime kReceiver = DateTime::Of(2000, 1, 2, 3, 4, 5);

TEST(DateTimeExtension, ParsesTheTableFormats) {
    struct Case {
        const char* text;
        // The three parsers share this signature, which lets one table drive them all. The
        // arguments are the fallback value, the text and whether the result is flagged as local.
        DateTime (*parse)(const DateTime&, std::string_view, bool);
        DateTime expected;
    };
    // The dotted format takes months and days with or without a leading zero, so "2024.3.1" and
    // "2024.03.01" give the same date. Formats without a time leave it at midnight.
    const Case cases[] = {
        {"20240301", DateTimeExtension::ParseDate, DateTime::Of(2024, 3, 1)},
        {"20240229", DateTimeExtension::ParseDate, DateTime::Of(2024, 2, 29)},
        {"20240301123456", DateTimeExtension::ParseFull, DateTime::Of(2024, 3, 1, 12, 34, 56)},
        {"19991231235959", DateTimeExtension::ParseFull, DateTime::Of(1999, 12, 31, 23, 59, 59)},
        {"2024.3.1", DateTimeExtension::ParseDataNone, DateTime::Of(2024, 3, 1)},
        {"2024.03.01", DateTimeExtension::ParseDataNone, DateTime::Of(2024, 3, 1)},
        {"2024.12.31", DateTimeExtension::ParseDataNone, DateTime::Of(2024, 12, 31)},
    };
    test::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.parse(kReceiver, c.text, false), c.expected);
    }
    // Checked once after the loop: a successful parse must write nothing at all.
    EXPECT_TRUE(log.lines.empty());
}

TEST(DateTimeExtension, TextThatDoesNotMatchLogsAndKeepsTheReceiver) {
    struct Case {
        const char* text;
        DateTime (*parse)(const DateTime&, std::string_view, bool);
    };
    // The rows cover wrong separators, one digit too few or too many, month 13, 29 February in a
    // common year, year 0, letters, a leading space, hour 24, minute 60, a missing time, an empty
    // day and a three-digit month. The match is on the whole text, so a valid date followed by
    // another digit is refused too.
    const Case cases[] = {
        {"2024-03-01", DateTimeExtension::ParseDate},     {"2024030", DateTimeExtension::ParseDate},
        {"202403011", DateTimeExtension::ParseDate},      {"20241301", DateTimeExtension::ParseDate},
        {"20230229", DateTimeExtension::ParseDate},       {"00000101", DateTimeExtension::ParseDate},
        {"abcdefgh", DateTimeExtension::ParseDate},       {" 20240301", DateTimeExtension::ParseDate},
        {"20240301246000", DateTimeExtension::ParseFull}, {"20240301126000", DateTimeExtension::ParseFull},
        {"20240301", DateTimeExtension::ParseFull},       {"2024.3.", DateTimeExtension::ParseDataNone},
        {"2024.123.1", DateTimeExtension::ParseDataNone}, {"2024/3/1", DateTimeExtension::ParseDataNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new capture for each row keeps the count at exactly one line per failed parse.
        test::LogCapture log;
        EXPECT_EQ(c.parse(kReceiver, c.text, true), kReceiver);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].level, engine::LogLevel::Error);
        EXPECT_EQ(log.lines[0].message, "时间配置错误");
    }
}

// Empty text counts as "no value given" rather than as an error: the receiver comes back as with a
// mismatch, but no line is logged.
TEST(DateTimeExtension, EmptyTextKeepsTheReceiverSilently) {
    test::LogCapture log;
    EXPECT_EQ(DateTimeExtension::ParseFull(kReceiver, "", true), kReceiver);
    EXPECT_EQ(DateTimeExtension::ParseDate(kReceiver, "", false), kReceiver);
    EXPECT_TRUE(log.lines.empty());
}

// The flag sets only the kind here; without it the kind is Unspecified, not Utc.
TEST(DateTimeExtension, ParsedValuesAreFlaggedLocalOnRequest) {
    EXPECT_EQ(DateTimeExtension::ParseDate(kReceiver, "20240301", true).kind, DateTimeKind::Local);
    EXPECT_EQ(DateTimeExtension::ParseDate(kReceiver, "20240301", false).kind, DateTimeKind::Unspecified);
}

TEST(DateTimeExtension, GetDateTimeByStringTakesAnyFormat) {
    DateTime parsed = DateTimeExtension::GetDateTimeByString("01/03/2024 07:08", "dd/MM/yyyy HH:mm", false);
    EXPECT_EQ(parsed, DateTime::Of(2024, 3, 1, 7, 8, 0));
    // Quoted parts of a format are matched literally, and a single M or d accepts one digit.
    EXPECT_EQ(DateTimeExtension::GetDateTimeByString("2024年3月1日", "yyyy'年'M'月'd'日'", false),
              DateTime::Of(2024, 3, 1));
    // The backslash makes the y after it a literal. Fields that the format lacks start at their
    // lowest value, so a bare year means 1 January at midnight.
    EXPECT_EQ(DateTimeExtension::GetDateTimeByString("2024y", "yyyy\\y", false), DateTime::Of(2024, 1, 1));
}

TEST(DateTimeExtension, GetDateTimeByStringFallsBackToNow) {
    test::LogCapture log;
    // The fallback's exact time cannot be known, so it is bracketed by two readings of the clock
    // taken just before and just after the call.
    DateTime before = DateTime::Now();
    DateTime fallback = DateTimeExtension::GetDateTimeByString("nonsense", "yyyyMMdd", false);
    DateTime after = DateTime::Now();
    EXPECT_EQ(fallback.kind, DateTimeKind::Local);
    EXPECT_GE(fallback.reading, before.reading);
    EXPECT_LE(fallback.reading, after.reading);
    EXPECT_TRUE(log.Contains("时间配置错误"));
}

TEST(DateTimeExtension, FormatsAsTheTablesWriteThem) {
    DateTime march = DateTimeExtension::ParseDate(kReceiver, "20240301", false);
    EXPECT_EQ(DateTimeExtension::ToStringFull(march), "20240301000000");
    EXPECT_EQ(DateTimeExtension::ToStringDate(march), "20240301");
    // Year 987 and the single-digit time fields show the zero padding that keeps these texts at 14
    // and 8 characters.
    DateTime late = DateTime::Of(987, 11, 9, 8, 7, 6);
    EXPECT_EQ(DateTimeExtension::ToStringFull(late), "09871109080706");
    EXPECT_EQ(DateTimeExtension::ToStringDate(late), "09871109");
}

TEST(DateTimeExtension, TotalSecondsCountsTheClockReadingFrom1970) {
    DateTime march = DateTimeExtension::ParseDate(kReceiver, "20240301", false);
    EXPECT_EQ(DateTimeExtension::TotalSeconds(march), 1709251200);
    // A local value counts from the local epoch, so the same reading gives the same seconds.
    EXPECT_EQ(DateTimeExtension::TotalSeconds(DateTimeExtension::ParseDate(kReceiver, "20240301", true)), 1709251200);
    EXPECT_EQ(DateTimeExtension::TotalSeconds(DateTimeExtension::ZeroUTC), 0);
    // Whole seconds are truncated towards zero on both sides of the epoch.
    using std::chrono::milliseconds;
    // 1999 ms gives 1, and -1500 ms gives -1 where rounding down would give -2.
    EXPECT_EQ(DateTimeExtension::TotalSeconds(DateTime{DateTime{}.reading + milliseconds(1999)}), 1);
    EXPECT_EQ(DateTimeExtension::TotalSeconds(DateTime{DateTime{}.reading - milliseconds(1500)}), -1);
}

TEST(DateTime, FieldsAndValidation) {
    DateTime t = DateTime::Of(2024, 2, 29, 23, 59, 58, DateTimeKind::Utc);
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Month(), 2);
    EXPECT_EQ(t.Day(), 29);
    EXPECT_EQ(t.Hour(), 23);
    EXPECT_EQ(t.Minute(), 59);
    EXPECT_EQ(t.Second(), 58);
    EXPECT_EQ(t.kind, DateTimeKind::Utc);
    // Of throws on fields that form no real date or time instead of carrying them over: 2023 has
    // no 29 February, and hours end at 23.
    EXPECT_THROW(DateTime::Of(2023, 2, 29), std::invalid_argument);
    EXPECT_THROW(DateTime::Of(2023, 1, 1, 24), std::invalid_argument);
}

}  // namespace
