/*
 * Puts texts or whole numbers into a format's placeholders, the number overloads converting first
 * and passing on to the string one.
 */
#pragma once
// Fills "{0}" and "{1}" of a screen text.

#include <string>

namespace App::UI {

inline std::string FormatText(std::string format, const std::string& first, const std::string& second = {}) {
    // Only the first {0} is replaced, then the first {1}: "{0}/{1}" with 3 and 20 gives "3/20".
    if (auto at = format.find("{0}"); at != std::string::npos) format.replace(at, 3, first);
    if (auto at = format.find("{1}"); at != std::string::npos) format.replace(at, 3, second);
    return format;
}

inline std::string FormatText(std::string format, int first) {
    return FormatText(std::move(format), std::to_string(first));
}
inline std::string FormatText(std::string format, int first, int second) {
    return FormatText(std::move(format), std::to_string(first), std::to_string(second));
}

}  // namespace App::UI
