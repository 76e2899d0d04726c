#pragma once
// The developer log: lines with rich-text colour and style mark-up, titled dumps of lists, maps and objects,
// an assertion that throws, and a stopwatch. Lines go to the engine log, so its switch silences them.
//
// Objects are dumped through their JSON form (a to_json overload, e.g. NLOHMANN_DEFINE_TYPE_INTRUSIVE): one
// line per member, in the order an ordered_json conversion lists them, else in key order.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "foundation/value_text.h"

class MDebug {
public:
    // Written into the mark-up by member name.
    enum class Color { green = 0, black = 1, blue = 2, cyan = 3, white = 4, yellow = 5, red = 6 };
    using LogType = engine::LogLevel;

    // "<color=NAME>text</color>", then inside "<b>…</b>" when bold, then inside "<i>…</i>" when italic.
    template <class T>
    static std::string Message(const T& message, Color color = Color::green, bool bold = false, bool italic = false) {
        return Markup(foundation::ValueText(message), color, bold, italic);
    }

    // 2 × level blanks, then 16 − 2 × level "=" on each side of the title, coloured.
    template <class T>
    static std::string Title(const T& title, int level = 0, Color color = Color::green) {
        std::string rule = Character(16 - 2 * level);
        return Message(Space(2 * level) + rule + foundation::ValueText(title) + rule, color);
    }

    static std::string Space(int number);
    // `number` copies of `character`.
    static std::string Character(int number, std::string_view character = "=");

    // Numbers of type int, float and double, bools and text as their own text; an absent value as "null";
    // anything else as its JSON text.
    template <class T>
    static std::string ValueToString(const T& value);

    // Writes "#tag#message\n" (or "message\n" without a tag) to the engine log.
    static void _log(std::string_view message, std::string_view tag, LogType type);
    static void _log(std::string_view message, LogType type) { _log(message, {}, type); }

    template <class T>
    static void Log(const T& message, Color color = Color::green) {
        _log(Message(message, color), LogType::Log);
    }
    template <class T>
    static void Log(std::string_view tag, const T& message, Color color = Color::green) {
        _log(Message(message, color), tag, LogType::Log);
    }
    template <class T>
    static void LogError(const T& message) {
        _log(foundation::ValueText(message), LogType::Error);
    }
    // A plain line, so the colour shows: "#Warning#" and the message in yellow.
    template <class T>
    static void LogWarning(const T& message) {
        _log(Message(message, Color::yellow), "Warning", LogType::Log);
    }
    template <class T>
    static void LogBold(const T& message, Color color = Color::green) {
        _log(Message(message, color, true), LogType::Log);
    }
    template <class T>
    static void LogItalic(const T& message, Color color = Color::green) {
        _log(Message(message, color, false, true), LogType::Log);
    }
    template <class T>
    static void LogBoldItalic(const T& message, Color color = Color::green) {
        _log(Message(message, color, true, true), LogType::Log);
    }
    template <class T>
    static void LogTitle(const T& title, int level = 0, Color color = Color::green) {
        _log(Title(title, level, color), LogType::Log);
    }

    // When the condition is false: logs "#Assert#message" (unless the message is empty), then throws.
    static void Assert(bool condition, std::string_view message = {});

    // The shared stopwatch: start (or go on), restart from zero, stop and read the milliseconds.
    static void WatchStart();
    static void WatchRStart();
    static int64_t WatchEnd();

    // ---- dumps: one plain log line each, with the tag ----

    // Index "==>" value per element; nothing for an empty list.
    template <class Range>
    static void LogArray(const Range& content, std::string_view tag = {}) {
        if (std::ranges::empty(content)) return;
        std::string text = Title(ElementName<Range>() + " List") + "\n";
        size_t index = 0;
        for (const auto& element : content) {
            text += std::to_string(index++) + "==>" + ValueToString(element) + "\n";
        }
        _log(text + End(), tag, LogType::Log);
    }

    // Every element's text followed by "," on one line; nothing for an empty list.
    template <class Range>
    static void LogLine(const Range& content, std::string_view title = {}, std::string_view tag = {}) {
        if (std::ranges::empty(content)) return;
        std::string text = Title(title.empty() ? ElementName<Range>() + " List" : std::string(title)) + "\n";
        for (const auto& element : content) text += foundation::ValueText(element) + ",";
        _log(text + "\n" + End(), tag, LogType::Log);
    }

    // Index "==>" element per element (text as it is, anything else as JSON); an empty list is a yellow
    // title.
    template <class Range>
    static void LogList(const Range& content, std::string_view title = {}, std::string_view tag = {}) {
        if (std::ranges::empty(content)) {
            _log(Title(ElementName<Range>() + " List", 0, Color::yellow) + "\n\n", tag, LogType::Log);
            return;
        }
        std::string text = Title(title.empty() ? ElementName<Range>() + " List" : std::string(title)) + "\n\n";
        size_t index = 0;
        for (const auto& element : content) {
            std::string shown;
            if constexpr (std::is_convertible_v<decltype(element), std::string_view>) {
                shown = foundation::ValueText(element);
            } else {
                shown = nlohmann::json(element).dump();
            }
            text += std::to_string(index++) + "==>" + shown + "\n";
        }
        _log(text + End(), tag, LogType::Log);
    }

    // Outer index "," inner index "==>" value per inner element; nothing for an empty outer list.
    template <class Range>
    static void LogList2(const Range& content, std::string_view tag = {}) {
        if (std::ranges::empty(content)) return;
        using Inner = std::ranges::range_value_t<Range>;
        std::string text = Title(ElementName<Inner>() + " List") + "\n";
        size_t outer = 0;
        for (const auto& list : content) {
            size_t inner = 0;
            for (const auto& element : list) {
                text += std::to_string(outer) + "," + std::to_string(inner++) + "==>" + ValueToString(element) + "\n";
            }
            ++outer;
        }
        _log(text + End(), tag, LogType::Log);
    }

    // Key "==>" value per entry in map order; nothing for an empty map.
    template <class Map>
    static void LogDict(const Map& content, std::string_view tag = {}) {
        if (content.empty()) return;
        std::string text = Title(TypeName<typename Map::mapped_type>() + " Dict") + "\n\n";
        for (const auto& [key, value] : content) {
            text += foundation::ValueText(key) + "==>" + ValueToString(value) + "\n";
        }
        _log(text + End(), tag, LogType::Log);
    }

    // The type's name in bold, then one line per member.
    template <class T>
    static void LogObject(const T& content, std::string_view tag = {}, Color color = Color::green) {
        _log(Message(TypeName<T>(), color, true) + "\n" + ObjectMessage(content), tag, LogType::Log);
    }

    // A titled member dump per element; nothing for an empty list.
    template <class Range>
    static void LogObjects(const Range& content, std::string_view tag = {}) {
        if (std::ranges::empty(content)) return;
        std::string name = ElementName<Range>();
        std::string text = Title(name + " List") + "\n";
        size_t index = 0;
        for (const auto& element : content) {
            text += Title(name + "_" + std::to_string(index++), 1) + "\n" + ObjectMessage(element) + "\n";
        }
        _log(text + End(), tag, LogType::Log);
    }

    // Four blanks, the member name and " : " in bold green, and the member's value, per member.
    template <class T>
    static std::string ObjectMessage(const T& content) {
        if constexpr (std::is_constructible_v<nlohmann::ordered_json, const T&>) {
            return MemberLines(nlohmann::ordered_json(content));
        } else {
            return MemberLines(nlohmann::json(content));
        }
    }

private:
    static const char* ColorName(Color color);
    static std::string Markup(std::string text, Color color, bool bold, bool italic);
    static std::string End() { return Title("End"); }

    template <class T>
    static std::string TypeName() {
        return engine::SimpleTypeName(typeid(T));
    }
    template <class Range>
    static std::string ElementName() {
        return TypeName<std::ranges::range_value_t<Range>>();
    }

    template <class Json>
    static std::string MemberLines(const Json& json) {
        std::string text;
        if (!json.is_object()) return text;
        for (const auto& [name, value] : json.items()) {
            text += Space(4) + Message(name + " : ", Color::green, true) + JsonValueText(value) + "\n";
        }
        return text;
    }

    // A JSON value shown as ValueToString shows the value it came from.
    template <class Json>
    static std::string JsonValueText(const Json& value) {
        if (value.is_string()) return value.template get<std::string>();
        if (value.is_boolean()) return value.template get<bool>() ? "True" : "False";
        if (value.is_number_float()) {
            double d = value.template get<double>();
            // Single-precision members read back shortest as floats ("0.1", not "0.10000000149011612").
            float f = static_cast<float>(d);
            return static_cast<double>(f) == d ? foundation::NumberText(f) : foundation::NumberText(d);
        }
        return value.dump();
    }

    template <class T>
    struct IsOptional : std::false_type {};
    template <class T>
    struct IsOptional<std::optional<T>> : std::true_type {};
    template <class T>
    struct IsSharedPtr : std::false_type {};
    template <class T>
    struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
};

template <class T>
std::string MDebug::ValueToString(const T& value) {
    if constexpr (std::is_same_v<T, std::nullptr_t>) {
        return "null";
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        if constexpr (std::is_pointer_v<T>) {
            if (value == nullptr) return "null";
        }
        return foundation::ValueText(value);
    } else if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value || std::is_pointer_v<T>) {
        return value ? ValueToString(*value) : std::string("null");
    } else if constexpr (std::is_same_v<T, nlohmann::json> || std::is_same_v<T, nlohmann::ordered_json>) {
        return JsonValueText(value);
    } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, bool> || std::is_same_v<T, float> ||
                         std::is_same_v<T, double>) {
        return foundation::ValueText(value);
    } else {
        static_assert(foundation::JsonWritable<T>, "ValueToString needs a JSON-writable type");
        return nlohmann::json(value).dump();
    }
}
