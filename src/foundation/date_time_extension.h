#pragma once
// Date-times as configuration tables write them ("20240301", "20240301123000", "2024.3.1"): exact parsing,
// the two fixed text forms, and whole seconds since 1970.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace Tolmar::Extension {

enum class DateTimeKind { Unspecified, Utc, Local };

// A wall-clock reading and how it is flagged. The reading is kept as written, counted from
// 1970-01-01 00:00:00 as if it were UTC; no time zone is ever applied to it.
struct DateTime {
    using Duration = std::chrono::microseconds;

    std::chrono::sys_time<Duration> reading{};
    DateTimeKind kind = DateTimeKind::Unspecified;

    // From calendar fields; throws std::invalid_argument when they name no real date and time.
    static DateTime Of(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                       DateTimeKind kind = DateTimeKind::Unspecified);
    // The local wall clock now, flagged local.
    static DateTime Now();

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;

    bool operator==(const DateTime&) const = default;
};

class DateTimeExtension {
public:
    static constexpr std::string_view TimeFormatFull = "yyyyMMddHHmmss";
    static constexpr std::string_view TimeFormatDate = "yyyyMMdd";
    static inline const DateTime ZeroUTC{{}, DateTimeKind::Utc};
    static inline const DateTime ZeroLocal{{}, DateTimeKind::Local};

    // Parses timeInfo exactly with the format timeType. Formats use yyyy, M, MM, d, dd, H, HH, m, mm, s, ss,
    // other non-letter characters as literals, and quoted or backslash-escaped literals. On failure logs an
    // error and gives the current local time.
    static DateTime GetDateTimeByString(std::string_view timeInfo, std::string_view timeType, bool isLocal);

    // An empty text gives self; text that does not match the format logs an error and gives self.
    static DateTime ParseBy(const DateTime& self, std::string_view timeInfo, std::string_view timeType, bool isLocal);
    static DateTime ParseFull(const DateTime& self, std::string_view timeInfo,
                              bool isLocal);                                                       // yyyyMMddHHmmss
    static DateTime ParseDate(const DateTime& self, std::string_view timeInfo, bool isLocal);      // yyyyMMdd
    static DateTime ParseDataNone(const DateTime& self, std::string_view timeInfo, bool isLocal);  // yyyy.M.d

    static std::string ToStringDate(const DateTime& time);  // yyyyMMdd
    static std::string ToStringFull(const DateTime& time);  // yyyyMMddHHmmss

    // Whole seconds (truncated) from the 1970 epoch of the value's flag, taken on the clock readings.
    static int64_t TotalSeconds(const DateTime& time);
};

}  // namespace Tolmar::Extension
