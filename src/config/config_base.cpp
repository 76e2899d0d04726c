/*
 * Passes error texts to the settable hook, and expands numbered placeholders in them beforehand
 * when arguments are given.
 */
#include "config/config_base.h"

#include <charconv>

namespace Tolmar::CSVConfig {

void ConfigBase::LogError(std::string_view errorInfo) {
    if (ErrorLogger) ErrorLogger(std::string(errorInfo));
}

std::string ConfigBase::FormatComposite(std::string_view format, const std::vector<std::string>& arguments) {
    std::string out;
    out.reserve(format.size() + 32);
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // A doubled brace is taken before any placeholder, so "{{{0}}}" with the argument "a"
        // gives "{a}".
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            size_t close = format.find('}', i);
            if (close != std::string_view::npos) {
                // "{index}" or "{index,alignment:format}": only the index is honoured.
                std::string_view item = format.substr(i + 1, close - i - 1);
                size_t index = 0;
                auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), index);
                // The number must fill the item or be followed by a comma or colon: "{0,5}" with
                // "7" gives "7" without padding, while "{0x}" stays as written.
                bool indexOnly = end == item.data() + item.size() || *end == ',' || *end == ':';
                if (error == std::errc() && end != item.data() && indexOnly && index < arguments.size()) {
                    out += arguments[index];
                    i = close;
                    continue;
                }
            }
        }
        out += c;  // anything else, an unknown index included, stays as written
    }
    return out;
}

}  // namespace Tolmar::CSVConfig
