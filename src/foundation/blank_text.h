#pragma once
// Whether a text holds anything but white space: tables and asset references treat such a cell as absent.

#include <string_view>

namespace foundation {

// True for empty text and for text of only spaces, tabs, line and page breaks (' ', '\t' … '\r').
inline bool IsBlank(std::string_view text) {
    for (char c : text) {
        if (c != ' ' && (c < '\t' || c > '\r')) return false;
    }
    return true;
}

}  // namespace foundation
