/*
 * Hands error texts to the hook if one is set, and fills in the numbered placeholders for the
 * templated LogError.
 */
#include "config/config_base.h"

#include "foundation/composite_format.h"

namespace Tolmar::CSVConfig {

void ConfigBase::LogError(std::string_view errorInfo) {
    if (ErrorLogger) ErrorLogger(std::string(errorInfo));
}

std::string ConfigBase::FormatComposite(std::string_view format, const std::vector<std::string>& arguments) {
    const foundation::FormatArguments texts(arguments.begin(), arguments.end());
    return foundation::FormatComposite(format, texts);
}

}  // namespace Tolmar::CSVConfig
