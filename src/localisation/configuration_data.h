#pragma once
// One supported language, as the "LanguageConfig" list in the "config/json" bundle gives it.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace Language {

struct ConfigurationData {
    int32_t index = 0;     // position in the list; the entry with index 0 is the default language
    std::string name;      // the platform's system-language name, the table's asset name and the stored choice
    std::string describe;  // the language in its own words ("日本語")
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ConfigurationData, index, name, describe)

}  // namespace Language
