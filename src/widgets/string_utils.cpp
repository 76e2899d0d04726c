/*
 * Turns large counts into short K and M texts, cutting decimals by flooring instead of rounding to
 * the nearest.
 */
#include "widgets/string_utils.h"

#include <cmath>
#include <iterator>
#include <limits>

#include "foundation/composite_format.h"

namespace App::UI {

namespace {

int32_t FloorToInt32(float value) {
    // Floors towards negative infinity: -1.5 becomes -2, where a plain cast would give -1.
    const double floored = std::floor(static_cast<double>(value));
    // The cast of an out-of-range float is undefined; the ends of the range stand in for it.
    if (floored >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (floored <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(floored);
}

}  // namespace

float StringUtils::Round(float value, int digits) {
    if (digits == 0) return static_cast<float>(FloorToInt32(value));
    const float scale = std::pow(10.0f, static_cast<float>(digits));
    return static_cast<float>(FloorToInt32(value * scale)) / scale;
}

std::string StringUtils::FormatCurrency(int64_t value, int digit) {
    constexpr int kLast = static_cast<int>(std::size(unitList)) - 1;
    if (kLast < 0 || value < 10000) return std::to_string(value);
    float x = static_cast<float>(value);
    int i = 0;
    // One division runs before the first test, so the unit is at least K. 25000000 becomes 25000,
    // still not below 10000, then 25, which gives "25M".
    do {
        ++i;
        x /= 1000;
    } while (i != kLast && x >= 10000);
    return foundation::GeneralNumberText(Round(x, digit)) + unitList[i];
}

}  // namespace App::UI
