/*
 * Colour text takes one of two paths: a name is lower-cased and looked up in a fixed table, while
 * text after '#' is read as hexadecimal digits into four byte channels. TryParseHtmlString does
 * all the work, keeps no state and gives nothing on bad input. HtmlString2Color wraps it for
 * callers that need a colour in every case.
 */
#include "foundation/color_extend.h"

#include <array>
#include <cstdint>
#include <string>

using engine::Color;

namespace {

struct NamedColor {
    std::string_view name;
    uint8_t r, g, b;
};

// Names here must be lower case, because the lookup lowers only its input.
constexpr std::array<NamedColor, 22> kNamedColors{{
    {"red", 255, 0, 0},           {"cyan", 0, 255, 255},    {"blue", 0, 0, 255},       {"darkblue", 0, 0, 160},
    {"lightblue", 173, 216, 230}, {"purple", 128, 0, 128},  {"yellow", 255, 255, 0},   {"lime", 0, 255, 0},
    {"fuchsia", 255, 0, 255},     {"white", 255, 255, 255}, {"silver", 192, 192, 192}, {"grey", 128, 128, 128},
    {"black", 0, 0, 0},           {"orange", 255, 165, 0},  {"brown", 165, 42, 42},    {"maroon", 128, 0, 0},
    {"green", 0, 128, 0},         {"olive", 128, 128, 0},   {"navy", 0, 0, 128},       {"teal", 0, 128, 128},
    {"aqua", 0, 255, 255},        {"magenta", 255, 0, 255},
}};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> ColorExtend::TryParseHtmlString(std::string_view html) {
    if (html.empty()) return std::nullopt;
    if (html[0] != '#') {
        std::string lower(html);
        for (char& c : lower) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        for (const NamedColor& named : kNamedColors) {
            if (named.name == lower) return Color::FromBytes(named.r, named.g, named.b);
        }
        return std::nullopt;
    }
    std::string_view digits = html.substr(1);
    size_t n = digits.size();
    // Past this check the length divides evenly into channels, so the loop below cannot read
    // beyond the digits.
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    // Short forms have one digit per channel, which stands for that digit twice ("f" is "ff").
    size_t width = n <= 4 ? 1 : 2;
    // Alpha starts at 255, so "#RGB" and "#RRGGBB", which fill only three channels, come out
    // opaque.
    std::array<uint8_t, 4> channels{0, 0, 0, 255};
    for (size_t channel = 0; channel * width < n; ++channel) {
        int value = 0;
        for (size_t k = 0; k < width; ++k) {
            int digit = HexValue(digits[channel * width + k]);
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        // Multiplying by 17 doubles a digit: "8" gives 8 * 17 = 136, which is 0x88.
        channels[channel] = static_cast<uint8_t>(width == 1 ? value * 17 : value);
    }
    return Color::FromBytes(channels[0], channels[1], channels[2], channels[3]);
}

Color ColorExtend::HtmlString2Color(std::string_view html) { return TryParseHtmlString(html).value_or(Color::White()); }
