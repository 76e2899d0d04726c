#pragma once
// The base of every configuration class: one file of comma-separated text, parsed whole into an instance.
// Errors of the content (wrong cell counts, missing rows) go to one settable hook; malformed values and
// duplicate keys raise ConfigParseError instead, so the file fails to load.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/value_text.h"

namespace Tolmar::CSVConfig {

class ConfigBase {
public:
    // Receives every error text of the configuration classes; when empty the text is dropped.
    static inline std::function<void(const std::string&)> ErrorLogger;

    virtual ~ConfigBase() = default;

    // Fills the instance from the whole text of its file.
    virtual void ParseConfigure(std::string_view text) = 0;

    static void LogError(std::string_view errorInfo);
    // Composite format (foundation/composite_format.h): "{0}", "{1}" … are replaced by the arguments' texts,
    // "{{" and "}}" give braces.
    template <class... Args>
    static void LogError(std::string_view errorInfo, const Args&... objects) {
        if (!ErrorLogger) return;
        LogError(FormatComposite(errorInfo, {foundation::ValueText(objects)...}));
    }

    static std::string FormatComposite(std::string_view format, const std::vector<std::string>& arguments);
};

}  // namespace Tolmar::CSVConfig
