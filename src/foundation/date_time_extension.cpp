/*
 * Date-time text is parsed against a format string, and the resulting clock readings are written
 * back as digits or counted in seconds. The public parsers share ParseExact, which walks format
 * and text side by side and leaves the calendar check to FromFields; each parser then decides what
 * a failure returns. FieldsOf goes the other way, splitting a reading for the accessors and the
 * text forms. Only Now consults the system's time zone, to turn the current instant into a local
 * reading.
 */
#include "foundation/date_time_extension.h"

#include <cstdio>
#include <ctime>
#include <optional>
#include <stdexcept>

#include "engine/core/log.h"

namespace Tolmar::Extension {
namespace {

using namespace std::chrono;

constexpr const char* kBadTimeText = "时间配置错误";

std::optional<DateTime> FromFields(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
    // Four-digit years keep the text forms at their fixed width.
    if (year < 1 || year > 9999) return std::nullopt;
    year_month_day ymd{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    // The calendar check knows month lengths and leap years: 29 February passes for 2024 and fails
    // for 2023. A leap second, written as 60, is refused.
    if (!ymd.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    DateTime time;
    time.reading = sys_days(ymd) + hours(hour) + minutes(minute) + seconds(second);
    time.kind = kind;
    return time;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads between minDigits and maxDigits digits, as many as there are.
bool ReadNumber(std::string_view text, size_t& pos, int minDigits, int maxDigits, int& value) {
    int count = 0;
    value = 0;
    // Stopping at maxDigits leaves the following digits for the next field, which is how
    // "20240301" splits into 2024, 03 and 01 without separators.
    while (count < maxDigits && pos < text.size() && IsDigit(text[pos])) {
        value = value * 10 + (text[pos++] - '0');
        ++count;
    }
    return count >= minDigits;
}

// Exact parsing with the custom format letters the game's tables use. Fields the format leaves out are
// 1 (month, day) or 0 (time); a format without any date field means today.
std::optional<DateTime> ParseExact(std::string_view text, std::string_view format, bool isLocal) {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool hasDate = false;
    size_t pos = 0;
    // The loop header does not advance i; each branch moves it past what it consumed, so a new
    // branch must do the same.
    for (size_t i = 0; i < format.size();) {
        char c = format[i];
        if (c == '\'' || c == '"') {
            size_t end = format.find(c, i + 1);
            if (end == std::string_view::npos) return std::nullopt;
            std::string_view literal = format.substr(i + 1, end - i - 1);
            // pos never passes the end of the text, so substr cannot throw; a text that is too
            // short yields a shorter piece, which compares unequal.
            if (text.substr(pos, literal.size()) != literal) return std::nullopt;
            pos += literal.size();
            i = end + 1;
            continue;
        }
        if (c == '\\') {
            // The escaped character is compared as it is, so a letter can be a literal. A
            // backslash at the end of the format fails.
            if (i + 1 >= format.size() || pos >= text.size() || text[pos] != format[i + 1]) return std::nullopt;
            ++pos;
            i += 2;
            continue;
        }
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter) {
            if (pos >= text.size() || text[pos] != c) return std::nullopt;
            ++pos;
            ++i;
            continue;
        }
        // The length of the run is part of the specifier: it sets how many digits the field must
        // have.
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        i += run;
        int* field = nullptr;
        switch (c) {
            case 'y':
                field = &year;
                break;
            case 'M':
                field = &month;
                break;
            case 'd':
                field = &day;
                break;
            case 'H':
                field = &hour;
                break;
            case 'm':
                field = &minute;
                break;
            case 's':
                field = &second;
                break;
            default:
                return std::nullopt;  // a specifier these tables never use
        }
        if (c == 'y') {
            if (run != 4 || !ReadNumber(text, pos, 4, 4, *field)) return std::nullopt;
        } else {
            // One letter reads one or two digits, two letters exactly two.
            if (run > 2 || !ReadNumber(text, pos, static_cast<int>(run), 2, *field)) return std::nullopt;
        }
        if (c == 'y' || c == 'M' || c == 'd') hasDate = true;
    }
    // Leftover text is a failure, so "20240301 " with a trailing space does not match "yyyyMMdd".
    if (pos != text.size()) return std::nullopt;
    if (!hasDate) {
        DateTime today = DateTime::Now();
        year = today.Year();
        month = today.Month();
        day = today.Day();
    }
    // Up to here the fields are only digits of the right count; a month of 13 is caught by this
    // call.
    return FromFields(year, month, day, hour, minute, second,
                      isLocal ? DateTimeKind::Local : DateTimeKind::Unspecified);
}

struct Fields {
    int year, month, day, hour, minute, second;
};

Fields FieldsOf(const DateTime& time) {
    // Rounding down matters before 1970: one second before the epoch belongs to the previous day
    // at 23:59:59, while truncation toward zero would give the epoch day and a negative clock
    // time.
    auto dayStart = floor<days>(time.reading);
    year_month_day ymd{dayStart};
    hh_mm_ss<DateTime::Duration> clock{time.reading - dayStart};
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(clock.hours().count()),
            static_cast<int>(clock.minutes().count()),
            static_cast<int>(clock.seconds().count())};
}

}  // namespace

DateTime DateTime::Of(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
    auto time = FromFields(year, month, day, hour, minute, second, kind);
    // Unlike the text parsers, which log and fall back, bad fields passed directly end in an
    // exception.
    if (!time) throw std::invalid_argument("DateTime: the fields name no real date and time");
    return *time;
}

DateTime DateTime::Now() {
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    DateTime time;
    // The offset is in seconds east of UTC and valid for this instant, daylight saving included.
    // At UTC+8 it is 28800, so 04:00 UTC reads as 12:00. Microseconds come from the clock itself,
    // as time_t holds none.
    time.reading = floor<Duration>(now) + std::chrono::seconds(local.tm_gmtoff);
    time.kind = DateTimeKind::Local;
    return time;
}

int DateTime::Year() const { return FieldsOf(*this).year; }
int DateTime::Month() const { return FieldsOf(*this).month; }
int DateTime::Day() const { return FieldsOf(*this).day; }
int DateTime::Hour() const { return FieldsOf(*this).hour; }
int DateTime::Minute() const { return FieldsOf(*this).minute; }
int DateTime::Second() const { return FieldsOf(*this).second; }

// Empty text gets no special treatment here, unlike in ParseBy: against a date format it is logged
// as an error. The fallback is the moment of the call, so repeated failures give different values.
DateTime DateTimeExtension::GetDateTimeByString(std::string_view timeInfo, std::string_view timeType, bool isLocal) {
    if (auto time = ParseExact(timeInfo, timeType, isLocal)) return *time;
    engine::Debug::LogError(kBadTimeText);
    return DateTime::Now();
}

DateTime DateTimeExtension::ParseBy(const DateTime& self, std::string_view timeInfo, std::string_view timeType,
                                    bool isLocal) {
    // Tested before parsing, so that a blank entry keeps self without logging an error.
    if (timeInfo.empty()) return self;
    if (auto time = ParseExact(timeInfo, timeType, isLocal)) return *time;
    engine::Debug::LogError(kBadTimeText);
    // The fallback keeps its own flag; isLocal affects only a successfully parsed value.
    return self;
}

DateTime DateTimeExtension::ParseFull(const DateTime& self, std::string_view timeInfo, bool isLocal) {
    return ParseBy(self, timeInfo, TimeFormatFull, isLocal);
}

DateTime DateTimeExtension::ParseDate(const DateTime& self, std::string_view timeInfo, bool isLocal) {
    return ParseBy(self, timeInfo, TimeFormatDate, isLocal);
}

DateTime DateTimeExtension::ParseDataNone(const DateTime& self, std::string_view timeInfo, bool isLocal) {
    // Single letters accept one or two digits, so "2024.3.1" and "2024.03.01" give the same day.
    return ParseBy(self, timeInfo, "yyyy.M.d", isLocal);
}

std::string DateTimeExtension::ToStringDate(const DateTime& time) {
    Fields f = FieldsOf(time);
    char text[32];
    // Zero padding fixes the width at eight digits, which lets ParseDate read the text back. The
    // time of day and the flag are lost.
    std::snprintf(text, sizeof text, "%04d%02d%02d", f.year, f.month, f.day);
    return text;
}

std::string DateTimeExtension::ToStringFull(const DateTime& time) {
    Fields f = FieldsOf(time);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", f.year, f.month, f.day, f.hour, f.minute, f.second);
    return text;
}

int64_t DateTimeExtension::TotalSeconds(const DateTime& time) {
    // Local values count from the local epoch and others from the UTC one, both as clock readings, so no
    // zone offset enters the difference.
    const DateTime& zero = time.kind == DateTimeKind::Local ? ZeroLocal : ZeroUTC;
    // Both zeros hold the same default reading, so the flag does not change the count: 1970-01-02
    // 00:00:00 gives 86400 either way. The cast drops fractions toward zero, so half a second
    // before the epoch gives 0.
    return duration_cast<seconds>(time.reading - zero.reading).count();
}

}  // namespace Tolmar::Extension
