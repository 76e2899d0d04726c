#pragma once
// Composite formatting of texts, in the "en-US" culture the game runs under:
//
//   FormatComposite("Level {0:D3}, {1:N0} gold, {2,5}|", {7, 1234567, "ab"})  ->  "Level 007, 1,234,567 gold,    ab|"
//
// An item is {index[,alignment][:format]}: a positive alignment pads on the left to that width, a negative
// one on the right. "{{" and "}}" are braces. An item that does not parse, or names an argument that is not
// there, stays as written. Formats: D[n] and X[n] (whole numbers: n digits at least, hexadecimal of the
// value's own width), F[n], N[n] (with thousands separators) and P[n] (times 100, with "%") with n decimals,
// 2 when n is left out, rounded half away from zero on the number's exact value. Any other format, or a
// format that does not apply to the argument (D of a text), gives the argument's general text.
//
// General text: text as it is, "True"/"False", whole numbers in decimal, and floating-point numbers in the
// shortest form that reads back as the same number, never in scientific notation (GeneralNumberText).

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace foundation {

// One argument, with the kind the formats need.
class FormatArgument {
public:
    FormatArgument(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}
    FormatArgument(std::string_view text) : FormatArgument(std::string(text)) {}
    FormatArgument(const char* text) : FormatArgument(std::string(text ? text : "")) {}
    FormatArgument(bool value) : kind_(Kind::Bool), integer_(value ? 1 : 0) {}
    FormatArgument(float value) : kind_(Kind::Float), real_(value) {}
    FormatArgument(double value) : kind_(Kind::Double), real_(value) {}
    template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>) FormatArgument(I value)
        : kind_(std::is_signed_v<I> ? Kind::Signed : Kind::Unsigned),
          integer_(static_cast<uint64_t>(value)),
          bits_(static_cast<int>(sizeof(I) * 8)) {}

    // The text of the item's format ("" for none).
    std::string Format(std::string_view format) const;

private:
    enum class Kind { Text, Bool, Signed, Unsigned, Float, Double };

    std::string GeneralText() const;

    Kind kind_;
    std::string text_;
    uint64_t integer_ = 0;  // the bits of a whole number, sign-extended
    double real_ = 0;       // a float's exact value
    int bits_ = 64;
};

using FormatArguments = std::vector<FormatArgument>;

std::string FormatComposite(std::string_view format, std::span<const FormatArgument> arguments);

// The shortest decimal text that reads back as the same number, in fixed notation: 100000.f -> "100000",
// 0.1f -> "0.1", 2.5 -> "2.5"; "NaN", "Infinity", "-Infinity".
std::string GeneralNumberText(float value);
std::string GeneralNumberText(double value);

}  // namespace foundation
