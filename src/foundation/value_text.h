#pragma once
// A value's own text, as log lines and dumps show it: numbers in their shortest exact form, "True"/"False",
// text as it is, enumerations by their number, and anything else by its JSON text.

#include <charconv>
#include <concepts>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>

namespace foundation {

template <class T>
concept JsonWritable = std::is_constructible_v<nlohmann::json, const T&>;

// Shortest text that reads back as the same number ("1.5", "100", "0.1").
template <std::floating_point F>
std::string NumberText(F value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

template <class T>
std::string ValueText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
        return {};
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        if constexpr (std::is_pointer_v<T>) {
            if (value == nullptr) return {};
        }
        return std::string(std::string_view(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return NumberText(value);
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    } else {
        static_assert(JsonWritable<T>, "ValueText needs a number, a text, an enumeration or a JSON-writable type");
        return nlohmann::json(value).dump();
    }
}

}  // namespace foundation
