#pragma once
// The text of a label as a sequence of items to lay out: characters with their style, inline sprites and
// line breaks. UTF-8 is decoded (a broken sequence becomes U+FFFD); with rich text on, these tags style it:
//
//   <b>…</b>  <i>…</i>             bold, italic
//   <color=#RGB|#RRGGBB|#RRGGBBAA|name>…</color>   names: black blue green orange purple red white yellow
//                                                   (quotes around the value are allowed)
//   <size=N>  <size=N%>  <size=+N>  <size=-N>  …</size>   absolute, relative to the label's size, or a change
//   <sprite=N>  <sprite index=N>   the sprite at index N of the label's sprite asset (rich-text labels only)
//   <br>                           a line break
//
// Tags nest; a closing tag ends the innermost open one of its kind. A tag that is not one of these, a closing
// tag with nothing open, or a malformed value stays in the text as it was written.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine::ui {

struct TextStyle {
    float size = 0;
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;  // from a <color> tag; none uses the label's colour

    bool operator==(const TextStyle&) const = default;
};

struct TextItem {
    enum class Kind { Character, Sprite, LineBreak };
    Kind kind = Kind::Character;
    char32_t character = 0;
    int sprite = -1;
    TextStyle style;

    bool operator==(const TextItem&) const = default;
};

struct RichTextOptions {
    float size = 14;    // the label's size
    bool bold = false;  // the label's own style
    bool italic = false;
    bool richText = true;  // parse tags at all
    bool sprites = false;  // accept <sprite>
};

std::vector<TextItem> ParseRichText(std::string_view utf8, const RichTextOptions& options);

// Decodes UTF-8; invalid or truncated sequences give U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view utf8);
// A colour from "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or one of the names above.
std::optional<Color> ParseTagColor(std::string_view text);

}  // namespace engine::ui
