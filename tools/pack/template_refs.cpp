/*
 * Collects the asset references of a template by walking its JSON recursively, with one set of
 * seen strings shared by the whole walk.
 */
#include "pack/template_refs.h"

#include <set>

#include "pack/diagnostics.h"

namespace pack {
namespace {

void Walk(const nlohmann::json& value, std::string_view text, std::set<std::string>& seen,
          std::vector<AssetReference>& out) {
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        if (s.size() < 2 || s[0] != '@') return;
        const size_t slash = s.rfind('/');
        // The path after "@" must split with the "/" past its first character, as content paths do.
        if (slash == std::string::npos || slash <= 1) return;
        // A repeated reference is dropped here, before the search for its line.
        if (!seen.insert(s).second) return;
        // In "@ui/common/Button" the last slash is at 10, so the bundle is the 9 characters from
        // 1, "ui/common", and the asset is "Button".
        out.push_back({s, s.substr(1, slash - 1), s.substr(slash + 1), LineOfJsonString(text, s)});
    } else if (value.is_array() || value.is_object()) {
        // Iterating an object yields its values, so a member name that looks like a reference is
        // not collected.
        for (const auto& item : value) Walk(item, text, seen, out);
    }
}

}  // namespace

std::vector<AssetReference> FindAssetReferences(const nlohmann::json& document, std::string_view text) {
    std::set<std::string> seen;
    std::vector<AssetReference> out;
    Walk(document, text, seen, out);
    return out;
}

}  // namespace pack
