#pragma once
// Asset references in templates: every JSON string of the form "@bundle/asset" (split at its last "/", with
// a non-empty bundle part). They make the referring bundle depend on the named one.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace pack {

struct AssetReference {
    std::string text;    // as written, "@ui/common/Button"
    std::string bundle;  // "ui/common"
    std::string asset;   // "Button"
    size_t line = 0;     // where it first occurs in the file, 0 when not found
};

// Every reference in `document`, in document order, once per distinct text. `text` is the file's text, for lines.
std::vector<AssetReference> FindAssetReferences(const nlohmann::json& document, std::string_view text);

}  // namespace pack
