/*
 * Template text is scanned from left to right, and each item that parses is replaced by the text
 * of the argument at its index, padded to its width. The argument picks a standard numeric form or
 * its general text. The F, N and P forms work on strings of decimal digits, not on floating-point
 * arithmetic: RoundDecimal shifts and rounds them, then FixedText adds sign, separators and point.
 * Failure raises no error: a bad item is copied as written, and a bad format falls back to general
 * text.
 */
#include "foundation/composite_format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace foundation {

namespace {

// The type matters: to_chars finds the fewest digits that identify the value within F, so a float
// must arrive as a float. Widened to double, 0.1f would print as 0.10000000149011612.
template <class F>
std::string Shortest(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char buffer[400];  // a double's largest fixed text has 309 digits
    const auto written = std::to_chars(std::begin(buffer), std::end(buffer), value, std::chars_format::fixed);
    return std::string(buffer, written.ptr);
}

// A comma goes in wherever the digits still to come are a multiple of three: "1234567" has six
// left at index 1 and three at index 4, giving "1,234,567". The input must be bare digits, as a
// sign would be counted too.
std::string GroupThousands(const std::string& digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// The magnitude's digits with the decimal point moved `shift` places to the right, rounded half away from
// zero to `decimals` places: {whole digits, decimals}.
struct Fixed {
    std::string whole;
    std::string fraction;
};

// Example with shift 2 and decimals 2: "0" and "12345" become "012" and "345", the leading zero
// goes, the third decimal '5' rounds up, and "1234" turns into "1235", returned as "12" and "35".
Fixed RoundDecimal(std::string whole, std::string fraction, int shift, int decimals) {
    for (int i = 0; i < shift; ++i) {
        whole += fraction.empty() ? '0' : fraction.front();
        if (!fraction.empty()) fraction.erase(0, 1);
    }
    // For all zeros the search finds nothing, and the minimum then keeps the last digit, so zero
    // stays "0" and not an empty text.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    const size_t keep = static_cast<size_t>(decimals);
    // The deciding digit has to be read before the resize below cuts it off.
    const bool up = fraction.size() > keep && fraction[keep] >= '5';  // the exact value: 5 and above is half or more
    fraction.resize(keep, '0');
    std::string digits = whole + fraction;
    if (up) {
        size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        // The carry ran through every digit: "9" and "99" became "000", and the new leading 1
        // makes "1000".
        if (i == 0) {
            digits.insert(digits.begin(), '1');
        } else {
            ++digits[i - 1];
        }
    }
    // Splitting from the end keeps the number of decimals right even when the carry made the whole
    // part longer.
    return {digits.substr(0, digits.size() - keep), digits.substr(digits.size() - keep)};
}

// A number in fixed notation with `decimals` places, its magnitude times 10^shift; grouped when asked.
std::string FixedText(bool negative, Fixed fixed, bool grouped) {
    std::string out = negative ? "-" : "";
    out += grouped ? GroupThousands(fixed.whole) : fixed.whole;
    if (!fixed.fraction.empty()) out += "." + fixed.fraction;
    return out;
}

std::string IntegerDigits(uint64_t magnitude) { return std::to_string(magnitude); }

// "D3" -> ('D', 3); "N" -> ('N', -1); none when the text is not one letter and at most two digits.
bool StandardFormat(std::string_view format, char& letter, int& precision) {
    if (format.empty() || format.size() > 3 || !std::isalpha(static_cast<unsigned char>(format[0]))) return false;
    letter = format[0];
    precision = -1;
    if (format.size() == 1) return true;
    const auto parsed = std::from_chars(format.data() + 1, format.data() + format.size(), precision);
    // The number must reach the end of the text, so "D3x" is refused. The outputs may already be
    // written by then; use them only when the result is true.
    return parsed.ec == std::errc() && parsed.ptr == format.data() + format.size();
}

// Wider alignments are not items (as the culture's own formatter refuses them).
constexpr int kMaxAlignment = 1000000;

// Counts the bytes that do not continue a UTF-8 sequence, so a three-byte Chinese character takes
// one place of the alignment width.
size_t CodePoints(std::string_view text) {
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::string GeneralNumberText(float value) { return Shortest(value); }
std::string GeneralNumberText(double value) { return Shortest(value); }

std::string FormatArgument::GeneralText() const {
    switch (kind_) {
        case Kind::Text:
            return text_;
        case Kind::Bool:
            return integer_ ? "True" : "False";
        case Kind::Signed:
            return std::to_string(static_cast<int64_t>(integer_));
        case Kind::Unsigned:
            return std::to_string(integer_);
        case Kind::Float:
            // Narrowing restores the original float exactly, and with it the short digits: "0.1"
            // for 0.1f.
            return Shortest(static_cast<float>(real_));
        case Kind::Double:
            return Shortest(real_);
    }
    return text_;
}

std::string FormatArgument::Format(std::string_view format) const {
    char letter = 0;
    int precision = -1;
    if (kind_ == Kind::Text || kind_ == Kind::Bool || !StandardFormat(format, letter, precision)) return GeneralText();
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    const bool whole = kind_ == Kind::Signed || kind_ == Kind::Unsigned;
    // The sign bit also marks negative zero, which a comparison with 0 would miss.
    const bool negative = whole ? kind_ == Kind::Signed && static_cast<int64_t>(integer_) < 0 : std::signbit(real_);
    // NaN and the infinities have no decimal digits, so they must leave before the fixed-notation
    // code looks for a point.
    if (!whole && !std::isfinite(real_)) return GeneralText();
    // Negating in unsigned arithmetic gives the right magnitude even for the lowest int64_t, whose
    // positive counterpart does not fit the signed type.
    const uint64_t magnitude = !whole ? 0 : negative ? 0 - integer_ : integer_;

    switch (upper) {
        case 'D': {
            if (!whole) return GeneralText();
            std::string digits = IntegerDigits(magnitude);
            if (precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
            return (negative ? "-" : "") + digits;
        }
        case 'X': {
            if (!whole) return GeneralText();
            // Removes the sign extension: an int8_t of -1 is stored as 64 one bits and prints as
            // "FF". The full width is handled apart because shifting by 64 is undefined.
            const uint64_t bitsOf = bits_ >= 64 ? integer_ : integer_ & ((uint64_t{1} << bits_) - 1);
            char buffer[20];
            const auto written = std::to_chars(std::begin(buffer), std::end(buffer), bitsOf, 16);
            std::string digits(buffer, written.ptr);
            if (letter == 'X')
                std::transform(digits.begin(), digits.end(), digits.begin(),
                               [](char c) { return static_cast<char>(std::toupper(c)); });
            if (precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
            return digits;
        }
        case 'F':
        case 'N':
        case 'P': {
            const int decimals = std::min(precision < 0 ? 2 : precision, 99);
            const int shift = upper == 'P' ? 2 : 0;
            Fixed fixed;
            if (whole) {
                fixed = RoundDecimal(IntegerDigits(magnitude), "", shift, decimals);
            } else {
                // Every digit of the exact value: a double has at most 1074 after the point.
                char buffer[1500];
                // The longest text is 309 whole digits, the point and 1074 decimals, 1384
                // characters, which fits the buffer. Exact digits decide the rounding: 2.675 is
                // stored slightly below that value, so F2 gives "2.67".
                const auto written = std::to_chars(std::begin(buffer), std::end(buffer), std::fabs(real_),
                                                   std::chars_format::fixed, 1074);
                const std::string_view text(buffer, static_cast<size_t>(written.ptr - buffer));
                const size_t point = text.find('.');
                fixed = RoundDecimal(std::string(text.substr(0, point)), std::string(text.substr(point + 1)), shift,
                                     decimals);
            }
            // P is grouped as N is: 12.5 gives "1,250.00%".
            std::string out = FixedText(negative, std::move(fixed), upper != 'F');
            return upper == 'P' ? out + "%" : out;
        }
        default:
            return GeneralText();
    }
}

std::string FormatComposite(std::string_view format, std::span<const FormatArgument> arguments) {
    std::string out;
    out.reserve(format.size() + 32);
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Doubled braces are tested before items, so "{{0}}" gives the text "{0}" and no argument
        // is looked up.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            const size_t close = format.find('}', i);
            if (close != std::string_view::npos) {
                const std::string_view item = format.substr(i + 1, close - i - 1);
                const char* p = item.data();
                const char* end = item.data() + item.size();
                size_t index = 0;
                auto parsed = std::from_chars(p, end, index);
                // An index with no digits, or one too large for size_t, fails here and leaves the
                // item as written.
                bool ok = parsed.ec == std::errc() && parsed.ptr != p;
                p = parsed.ptr;
                while (ok && p != end && *p == ' ') ++p;
                int alignment = 0;
                if (ok && p != end && *p == ',') {
                    ++p;
                    while (p != end && *p == ' ') ++p;
                    parsed = std::from_chars(p, end, alignment);
                    ok = parsed.ec == std::errc() && parsed.ptr != p;
                    p = parsed.ptr;
                    while (ok && p != end && *p == ' ') ++p;
                }
                std::string_view itemFormat;
                // After the index and alignment only a colon may follow; everything behind it is
                // the format, spaces included.
                if (ok && p != end) {
                    ok = *p == ':';
                    itemFormat = std::string_view(p + 1, static_cast<size_t>(end - p - 1));
                }
                ok = ok && std::abs(alignment) < kMaxAlignment;
                // When this fails only the '{' is copied and scanning goes on right behind it, so
                // a later item still counts: "{x {0}}" with the argument 7 gives "{x 7}".
                if (ok && index < arguments.size()) {
                    std::string text = arguments[index].Format(itemFormat);
                    const size_t width = static_cast<size_t>(std::abs(alignment));
                    const size_t length = CodePoints(text);
                    // The width is a minimum; longer text is never cut.
                    if (length < width) {
                        if (alignment > 0) {
                            text.insert(0, width - length, ' ');
                        } else {
                            text.append(width - length, ' ');
                        }
                    }
                    out += text;
                    i = close;
                    continue;
                }
            }
        }
        out += c;  // anything else, an unknown index included, stays as written
    }
    return out;
}

}  // namespace foundation
