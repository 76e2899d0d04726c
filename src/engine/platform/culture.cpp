/*
 * Formats percentages for a small fixed set of cultures and keeps the process-wide default as an
 * atomic pointer. Culture objects are local statics, so their addresses stay valid until exit.
 * FormatPercent settles special values first, then has the magnitude rounded and grouped, and last
 * places it in the culture's positive or negative pattern.
 */
#include "engine/platform/culture.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace engine::platform {
namespace {

// Null stands for the invariant culture.
std::atomic<const Culture*> defaultCulture{nullptr};

// The digits of |value| with `decimals` places and "," between groups of three.
std::string GroupedDigits(double magnitude, int decimals) {
    // Half away from zero on the decimal value, as the percent format rounds.
    const double scale = std::pow(10.0, decimals);
    // Past 2^53 a double holds no fraction to round.
    const double rounded = magnitude * scale < 9.0e15 ? std::round(magnitude * scale) / scale : magnitude;
    // Enough for the largest finite double: 309 integer digits, a point and up to 99 decimals.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    std::string text = buffer;
    const size_t point = text.find('.');
    const size_t integerDigits = point == std::string::npos ? text.size() : point;
    std::string out;
    out.reserve(text.size() + integerDigits / 3);
    for (size_t i = 0; i < text.size(); ++i) {
        // Counts from the point leftwards: "1234.5" has four integer digits, so a comma goes in
        // before index 1, giving "1,234.5".
        if (i > 0 && i < integerDigits && (integerDigits - i) % 3 == 0) out += ',';
        out += text[i];
    }
    return out;
}

std::string Apply(const std::string& pattern, const std::string& number) {
    std::string out;
    for (char c : pattern) {
        if (c == 'n') {
            out += number;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

const Culture& Culture::Invariant() {
    static const Culture invariant("", "n %", "-n %");
    return invariant;
}

const Culture& Culture::Get(std::string_view name) {
    static const Culture enUS("en-US", "n%", "-n%");
    if (name.empty()) return Invariant();
    if (name == "en-US") return enUS;
    throw std::invalid_argument("Culture is not supported: '" + std::string(name) + "'");
}

const Culture& Culture::DefaultThreadCurrentCulture() {
    const Culture* culture = defaultCulture.load();
    return culture ? *culture : Invariant();
}

// Stores the address, not a copy, so the culture must outlive its use as default; those from Get
// do.
void Culture::SetDefaultThreadCurrentCulture(const Culture& culture) { defaultCulture.store(&culture); }

std::string Culture::FormatPercent(double value, int decimals) const {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (decimals < 0) decimals = 0;
    // The cap keeps the text within the buffer of GroupedDigits.
    if (decimals > 99) decimals = 99;
    const double percent = value * 100.0;
    // The sign comes from the pattern. For -0.00001 at two places the digits are "0.00", so the
    // positive pattern applies.
    const std::string digits = GroupedDigits(std::fabs(percent), decimals);
    // A value that rounds to zero is written without its sign.
    const bool negative = percent < 0 && digits.find_first_not_of("0.,") != std::string::npos;
    return Apply(negative ? negative_ : positive_, digits);
}

}  // namespace engine::platform
