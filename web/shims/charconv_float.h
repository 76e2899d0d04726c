// Floating-point std::from_chars and std::to_chars (C++17) over the C library, for a standard library that
// has only the integer forms. Only what the game uses: from_chars in the general format, and the shortest
// to_chars that reads back as the same value.
#pragma once
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace findscape_shims {

namespace detail {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the longest prefix that from_chars's general format accepts: an optional '-', then digits
// with at most one point and at least one digit, then an optional exponent; or "inf", "infinity", "nan".
inline size_t PatternLength(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    auto word = [&](const char* w) {
        const size_t n = std::strlen(w);
        if (static_cast<size_t>(last - p) < n) return false;
        for (size_t i = 0; i < n; ++i) {
            if ((p[i] | 0x20) != w[i]) return false;
        }
        p += n;
        return true;
    };
    if (word("infinity") || word("inf")) return static_cast<size_t>(p - first);
    if (word("nan")) {
        const char* q = p;  // an optional "(chars)"
        if (q != last && *q == '(') {
            ++q;
            while (q != last && (IsDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        return static_cast<size_t>(p - first);
    }
    size_t digits = 0;
    while (p != last && IsDigit(*p)) ++p, ++digits;
    if (p != last && *p == '.') {
        ++p;
        while (p != last && IsDigit(*p)) ++p, ++digits;
    }
    if (digits == 0) return 0;
    if (p != last && (*p | 0x20) == 'e') {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && IsDigit(*q)) {
            while (q != last && IsDigit(*q)) ++q;
            p = q;
        }
    }
    return static_cast<size_t>(p - first);
}

template <class F>
F Parse(const char* text, char** end) {
    if constexpr (sizeof(F) == sizeof(float)) {
        return std::strtof(text, end);
    } else {
        return std::strtod(text, end);
    }
}

}  // namespace detail

template <class F>
    requires std::is_floating_point_v<F>
std::from_chars_result from_chars(const char* first, const char* last, F& value,
                                  std::chars_format format = std::chars_format::general) {
    if (format != std::chars_format::general) return {first, std::errc::invalid_argument};
    const size_t length = detail::PatternLength(first, last);
    if (length == 0) return {first, std::errc::invalid_argument};
    const std::string text(first, length);  // the C library needs its end marked
    char* end = nullptr;
    errno = 0;
    const F parsed = detail::Parse<F>(text.c_str(), &end);
    const char* stop = first + (end - text.c_str());
    // Out of range: too large, or a non-zero value too small for the type (strtod gives a denormal or 0).
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

// The shortest text that reads back as `value`: fixed or scientific, whichever is shorter (fixed on a tie),
// as std::to_chars writes it.
template <class F>
    requires std::is_floating_point_v<F>
std::to_chars_result to_chars(char* first, char* last, F value) {
    std::string out;
    if (std::signbit(value)) out = "-";
    const double magnitude = std::fabs(static_cast<double>(value));
    if (std::isnan(value)) {
        out += "nan";
    } else if (std::isinf(value)) {
        out += "inf";
    } else if (magnitude == 0) {
        out += "0";
    } else {
        // The fewest significant digits that read back as the same value, from printf's "%.*e".
        constexpr int kMaxDigits = sizeof(F) == sizeof(float) ? 9 : 17;
        char buffer[64];
        for (int digits = 1; digits <= kMaxDigits; ++digits) {
            std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, magnitude);
            if (detail::Parse<F>(buffer, nullptr) == std::fabs(value)) break;
        }
        // buffer: d[.ddd]e±XX
        const char* e = std::strchr(buffer, 'e');
        std::string mantissa(static_cast<const char*>(buffer), e);
        const int exponent = std::atoi(e + 1);
        std::string digits;
        for (char c : mantissa) {
            if (c != '.') digits += c;
        }
        std::string fixed;
        if (exponent >= 0) {
            if (static_cast<int>(digits.size()) <= exponent + 1) {
                // A whole number is written with its exact digits, not the shortest ones padded with zeros.
                char whole[400];
                std::snprintf(whole, sizeof whole, "%.0f", magnitude);
                fixed = whole;
            } else {
                fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                        digits.substr(static_cast<size_t>(exponent + 1));
            }
        } else {
            fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
        }
        char exponentText[16];
        std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        const std::string scientific = mantissa + exponentText;
        out += fixed.size() <= scientific.size() ? fixed : scientific;
    }
    if (static_cast<size_t>(last - first) < out.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, out.data(), out.size());
    return {first + out.size(), std::errc()};
}

}  // namespace findscape_shims
