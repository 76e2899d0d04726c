/*
 * Works out an error's line by counting the newlines before its position, which comes from the
 * parse error's byte or from finding the message's quoted text again in the input.
 */
#include "engine/core/json_error.h"

#include <algorithm>

namespace engine {
namespace {

size_t LineOf(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

}  // namespace

size_t JsonErrorLine(std::string_view text, const nlohmann::json::exception& error) {
    if (const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&error)) {
        return LineOf(text, parse->byte == 0 ? 0 : parse->byte - 1);
    }
    // "number overflow parsing '1e400'": the number is in the text, at its first occurrence or later.
    const std::string what = error.what();
    const size_t open = what.find('\'');
    const size_t close = open == std::string::npos ? open : what.find('\'', open + 1);
    // Empty quotes must stop here, since searching for an empty string would succeed at offset 0.
    if (close == std::string::npos || close == open + 1) return 0;
    const size_t at = text.find(std::string_view(what).substr(open + 1, close - open - 1));
    return at == std::string_view::npos ? 0 : LineOf(text, at);
}

std::string JsonErrorMessage(const nlohmann::json::exception& error) {
    std::string what = error.what();
    if (what.starts_with("[json.exception.")) {
        if (size_t end = what.find("] "); end != std::string::npos) what = what.substr(end + 2);
    }
    return what;
}

}  // namespace engine
