#pragma once
// Colours from HTML colour text: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "navy").

#include <optional>
#include <string_view>

#include "engine/core/math.h"

class ColorExtend {
public:
    // The colour, or opaque white when the text is no colour.
    static engine::Color HtmlString2Color(std::string_view html);
    static engine::Color ToColor(std::string_view html) { return HtmlString2Color(html); }

    // The colour, or nothing when the text is no colour.
    static std::optional<engine::Color> TryParseHtmlString(std::string_view html);
};
