#pragma once
// StringUtils: compact number texts for counts ("12.3K" for 12345) and rounding down to a number of decimals.

#include <cstdint>
#include <string>

namespace App::UI {

class StringUtils {
public:
    // The units; index 0 is never picked (values below 10000 keep their plain text).
    static constexpr const char* unitList[] = {"", "K", "M"};

    // Values below 10000 (negatives included) as plain text; otherwise divided by 1000 per unit until below
    // 10000 or at the last unit, rounded down to `digit` decimals: 123456 -> "123.4K", 20000000000 -> "20000M".
    static std::string FormatCurrency(int64_t value, int digit);
    // floor(value x 10^digits) / 10^digits: 12.345 -> 12.3, -1.25 -> -1.3. The whole number in between is a
    // 32-bit integer; values beyond its range stop at its ends.
    static float Round(float value, int digits);
};

}  // namespace App::UI
