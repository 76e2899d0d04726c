/*
 * Reads the text of single cells into small value types, cutting all but the hex colour with
 * SplitAll and converting the pieces with TryParseInt32 or TryParseFloat. SplitAll keeps empty
 * pieces, so a stray separator shows up as a wrong count or an unreadable piece. Bad input is
 * handled in two ways: colours and pairs fall back to a default value, while a range throws, so
 * callers of RangeIntConfig::Parse must be ready for an exception.
 */
#include "config/value_configs.h"

#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "config/config_error.h"
#include "config/csv_text.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "foundation/blank_text.h"
#include "foundation/color_extend.h"

namespace Tolmar::CSVConfig {

namespace {

// Every piece between separators, empty ones included.
std::vector<std::string_view> SplitAll(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // The rest after the last separator is a piece too, so the result is never empty: "1|"
            // gives "1" and an empty piece.
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

ColorConfig ColorConfig::Parse(std::string_view content) {
    ColorConfig config;
    std::vector<std::string_view> parts = SplitAll(content, '|');
    if (parts.size() != 3 && parts.size() != 4) return config;
    // Alpha starts at 1 and stays so when only three parts come: "1|0|0" gives (1, 0, 0, 1). Parts
    // land in this array first, so a bad later part leaves config at its default.
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!TryParseFloat(parts[i], channels[i])) {
            std::string error = "\"" + std::string(parts[i]) + "\" is not a number";
            engine::Debug::LogError("Parsing color config failed with exception:" + error);
            return config;
        }
    }
    config._color = engine::Color(channels[0], channels[1], channels[2], channels[3]);
    return config;
}

ColorHexConfig ColorHexConfig::Parse(std::string_view content) {
    ColorHexConfig config;
    if (foundation::IsBlank(content)) return config;
    std::string html(content);
    // front() needs at least one character; blank text has already returned.
    if (html.front() != '#') html.insert(html.begin(), '#');
    config._color = ColorExtend::HtmlString2Color(html);
    return config;
}

RangeIntConfig RangeIntConfig::Parse(std::string_view content) {
    // With both characters present "|" wins: "1|2:3" is cut into "1" and "2:3", and the second
    // piece then raises the integer error.
    char separator = content.find('|') != std::string_view::npos ? '|' : ':';
    std::vector<std::string_view> parts = SplitAll(content, separator);
    std::string where = "range \"" + std::string(content) + "\"";
    if (parts.size() != 2) throw ConfigParseError(where + ": expected min|max or min:max");
    RangeIntConfig config;
    for (size_t i = 0; i < 2; ++i) {
        if (!TryParseInt32(parts[i], config._range[i])) ThrowNotInteger(parts[i], where);
    }
    return config;
}

int32_t RangeIntConfig::GetRandomValue() const {
    auto [min, max] = _range;
    // max + 1 would overflow at the top of the range; draw the closed range directly there.
    if (max == std::numeric_limits<int32_t>::max() && min <= max) {
        return static_cast<int32_t>(engine::Random::UniformInt(engine::Random::Generator(), min, max));
    }
    // Range leaves out its upper end, hence the + 1: "3|5" calls it with 3 and 6 and draws 3, 4 or
    // 5.
    return engine::Random::Range(min, max + 1);
}

IntPair IntPair::Parse(std::string_view content, char c) {
    std::vector<std::string_view> parts = SplitAll(content, c);
    if (parts.size() != 2) return {};
    IntPair pair;
    if (!TryParseInt32(parts[0], pair.Field1) || !TryParseInt32(parts[1], pair.Field2)) {
        std::cout << "IntPair: \"" << content << "\" is not two integers" << std::endl;
        // Returns a fresh pair because Field1 may already be filled: with '_' as separator, "5_x"
        // sets it to 5 before the second piece fails.
        return {};
    }
    return pair;
}

FloatPair FloatPair::Parse(std::string_view content) {
    std::vector<std::string_view> parts = SplitAll(content, '_');
    if (parts.size() != 2) return {};
    FloatPair pair;
    if (!TryParseFloat(parts[0], pair.Field1) || !TryParseFloat(parts[1], pair.Field2)) {
        std::cout << "FloatPair: \"" << content << "\" is not two numbers" << std::endl;
        return {};
    }
    return pair;
}

}  // namespace Tolmar::CSVConfig
