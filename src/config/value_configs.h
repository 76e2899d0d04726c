#pragma once
// Value types that a table cell can hold beyond numbers, text and asset references, each read from one
// cell's text by a static Parse.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/math.h"

namespace Tolmar::CSVConfig {

// "r|g|b" or "r|g|b|a", invariant-format floats; alpha 1 when left out. Any other form is transparent
// black; a part that is no number is also logged as an error.
class ColorConfig {
public:
    static ColorConfig Parse(std::string_view content);

    operator engine::Color() const { return _color; }

    engine::Color _color = engine::Color::Clear();
};

// An HTML colour, "#RRGGBB" or "#RRGGBBAA" (the "#" may be left out). Text that is no colour, blank text
// included, is opaque white.
class ColorHexConfig {
public:
    static ColorHexConfig Parse(std::string_view content);
    static engine::Color GetColor(const ColorHexConfig& config) { return config._color; }

    operator engine::Color() const { return _color; }

    engine::Color _color = engine::Color::White();
};

// "min|max", or "min:max" when the text holds no "|". Anything else raises ConfigParseError.
class RangeIntConfig {
public:
    static RangeIntConfig Parse(std::string_view content);

    // Uniformly from min to max, both included.
    int32_t GetRandomValue() const;

    std::array<int32_t, 2> _range{0, 0};
};

// Two integers separated by a given character; (0, 0) unless the text is exactly that.
struct IntPair {
    int32_t Field1 = 0;
    int32_t Field2 = 0;

    static IntPair Parse(std::string_view content, char c);
    bool operator==(const IntPair&) const = default;
};

// Two floats separated by "_"; (0, 0) unless the text is exactly that.
struct FloatPair {
    float Field1 = 0;
    float Field2 = 0;

    static FloatPair Parse(std::string_view content);
    bool operator==(const FloatPair&) const = default;
};

}  // namespace Tolmar::CSVConfig
