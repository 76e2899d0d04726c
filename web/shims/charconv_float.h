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
requires std::is_floating_point_v<F> std::from_chars_result from_chars(
    const char* first, const char* last, F& value, std::chars_format format = std::chars_format::general) {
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

namespace detail {

// The shortest text that reads back as `value`, in the given format, as std::to_chars writes it: fixed and
// scientific as printf's %f and %e would with the fewest digits; general as %g chooses between them.
// `plain` (no format given): fixed or scientific, whichever is shorter, fixed on a tie.
template <class F>
std::string Shortest(F value, std::chars_format format, bool plain) {
    std::string out;
    if (std::signbit(value)) out = "-";
    const double magnitude = std::fabs(static_cast<double>(value));
    if (std::isnan(value)) return out + "nan";
    if (std::isinf(value)) return out + "inf";
    std::string digits = "0", mantissa = "0";
    int exponent = 0;
    if (magnitude != 0) {
        // The fewest significant digits that read back as the same value, from printf's "%.*e".
        constexpr int kMaxDigits = sizeof(F) == sizeof(float) ? 9 : 17;
        char buffer[64];
        for (int count = 1; count <= kMaxDigits; ++count) {
            std::snprintf(buffer, sizeof buffer, "%.*e", count - 1, magnitude);
            if (Parse<F>(buffer, nullptr) == std::fabs(value)) break;
        }
        const char* e = std::strchr(buffer, 'e');  // buffer: d[.ddd]e±XX
        mantissa.assign(static_cast<const char*>(buffer), e);
        exponent = std::atoi(e + 1);
        digits.clear();
        for (char c : mantissa) {
            if (c != '.') digits += c;
        }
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
    if (plain) return out + (fixed.size() <= scientific.size() ? fixed : scientific);
    if (format == std::chars_format::fixed) return out + fixed;
    if (format == std::chars_format::scientific) return out + scientific;
    // general: %g's choice at its default precision, 6: scientific below 1e-4 and from 1e6 on.
    return out + (exponent < -4 || exponent >= 6 ? scientific : fixed);
}

inline std::to_chars_result Copy(char* first, char* last, const std::string& text) {
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

}  // namespace detail

template <class F>
requires std::is_floating_point_v<F> std::to_chars_result to_chars(char* first, char* last, F value) {
    return detail::Copy(first, last, detail::Shortest(value, std::chars_format::general, true));
}

template <class F>
requires std::is_floating_point_v<F> std::to_chars_result to_chars(char* first, char* last, F value,
                                                                   std::chars_format format) {
    return detail::Copy(first, last, detail::Shortest(value, format, false));
}

// With a precision: exactly printf's %.*f, %.*e or %.*g.
template <class F>
requires std::is_floating_point_v<F> std::to_chars_result to_chars(char* first, char* last, F value,
                                                                   std::chars_format format, int precision) {
    if (std::isnan(value) || std::isinf(value))
        return detail::Copy(first, last, detail::Shortest(value, format, false));
    const char* pattern = format == std::chars_format::fixed        ? "%.*f"
                          : format == std::chars_format::scientific ? "%.*e"
                                                                    : "%.*g";
    const int length = std::snprintf(nullptr, 0, pattern, precision, static_cast<double>(value));
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, precision, static_cast<double>(value));
    text.pop_back();
    return detail::Copy(first, last, text);
}

}  // namespace findscape_shims
