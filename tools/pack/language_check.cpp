// The localisation check: the language list and tables of "config/json" against the keys the screen
// templates and the code use. A used key missing from a table, or a translation without a placeholder of the
// English text, is an error; a table key nothing uses is a warning.
#include <algorithm>
#include <cctype>
#include <set>

#include "localisation/language_keys.h"
#include "pack/content_checks.h"

namespace pack {
namespace fs = std::filesystem;

namespace {

constexpr const char* kLanguageBundle = "config/json";
constexpr const char* kLanguageList = "LanguageConfig";
constexpr const char* kEnglish = "English";
// Only components of these types have their "key" counted as a language key; a "key" field on
// another component is ignored.
const std::set<std::string> kLocalisedComponents = {"LanguageText", "LanguageRichText", "LanguageImage",
                                                    "LanguageTemplate"};

struct KeyUse {
    fs::path file;
    size_t line = 0;
};

// The localised components' keys of a template node and its children.
void CollectKeys(const nlohmann::json& node, const fs::path& file, const std::string& text,
                 std::map<std::string, KeyUse>& uses) {
    // Nodes and components of an unexpected shape are skipped without a report, as this function
    // only gathers keys.
    if (!node.is_object()) return;
    if (auto it = node.find("components"); it != node.end() && it->is_array()) {
        for (const nlohmann::json& component : *it) {
            if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) continue;
            if (!kLocalisedComponents.contains(component["type"].get<std::string>())) continue;
            auto key = component.find("key");
            if (key == component.end() || !key->is_string()) continue;
            // try_emplace keeps the first use of a key, so later templates do not replace the
            // place already noted. The line is that of the first equal JSON string in the file,
            // which may be some other field with the same text.
            uses.try_emplace(key->get<std::string>(), KeyUse{file, LineOfJsonString(text, key->get<std::string>())});
        }
    }
    if (auto it = node.find("children"); it != node.end() && it->is_array()) {
        for (const nlohmann::json& child : *it) CollectKeys(child, file, text, uses);
    }
}

// The placeholder numbers of a text: "{0}", "{1:N0}", "{2,5}"; doubled braces are literal.
std::set<int> Placeholders(const std::string& text) {
    std::set<int> found;
    for (size_t i = 0; i < text.size(); ++i) {
        // Skipping both braces of a pair keeps "{{0}}" from counting as a placeholder, while
        // "{{{0}}}" still yields 0 from its inner part.
        if ((text[i] == '{' || text[i] == '}') && i + 1 < text.size() && text[i + 1] == text[i]) {
            ++i;
            continue;
        }
        if (text[i] != '{') continue;
        size_t end = i + 1;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        // Needs at least one digit followed by '}', ':' or ','. In "{12:N0}" the scan stops at the
        // colon with end = 3, and the two characters from index 1 give 12. "{}" and "{name}" are
        // passed over.
        if (end > i + 1 && end < text.size() && (text[end] == '}' || text[end] == ':' || text[end] == ',')) {
            found.insert(std::stoi(text.substr(i + 1, end - i - 1)));
        }
    }
    return found;
}

// Writes the numbers back as placeholders in ascending order: 0 and 2 become "{0}, {2}".
std::string Join(const std::set<int>& numbers) {
    std::string out;
    for (int n : numbers) out += (out.empty() ? "{" : ", {") + std::to_string(n) + "}";
    return out;
}

}  // namespace

// Works in stages: read the language list and find each language's table, gather the keys in use,
// compare each table with those keys, then compare the placeholders of each translation with the
// English text. A broken entry or table is reported and left out, so one run still covers the
// others. Without the language bundle there is nothing to check and nothing is reported.
void CheckLanguageKeys(ContentModel& model, Diagnostics& diagnostics) {
    const BundleSource* bundle = model.Sources().Find(kLanguageBundle);
    if (!bundle) return;
    // Finds a text asset of the language bundle by name. The pointer refers into the bundle's own
    // asset list, which must stay unchanged while `tables` is in use.
    auto assetOf = [&](const std::string& name) -> const SourceAsset* {
        for (const SourceAsset& asset : bundle->assets) {
            if (asset.name == name && asset.kind == SourceKind::Text) return &asset;
        }
        return nullptr;
    };
    const SourceAsset* list = assetOf(kLanguageList);
    if (!list) {
        diagnostics.Error(bundle->folder, std::string("the language bundle has no \"") + kLanguageList + "\" list");
        return;
    }
    const nlohmann::json* entries = model.Json(list->file, diagnostics);
    if (!entries) return;
    if (!entries->is_array()) {
        diagnostics.Error(list->file, "the language list must be a JSON array", 1);
        return;
    }

    // The tables, by language name, in list order.
    std::vector<std::pair<std::string, const SourceAsset*>> tables;
    bool hasDefault = false;
    for (const nlohmann::json& entry : *entries) {
        const bool valid = entry.is_object() && entry.contains("index") && entry["index"].is_number_integer() &&
                           entry.contains("name") && entry["name"].is_string() && entry.contains("describe") &&
                           entry["describe"].is_string();
        if (!valid) {
            diagnostics.Error(
                list->file,
                "every language needs \"index\" (integer), \"name\" and \"describe\" (text): " + entry.dump(), 1);
            continue;
        }
        const std::string name = entry["name"].get<std::string>();
        // Noted before the table is looked up, so a default language whose table is missing gives
        // one error and not a second one about index 0.
        hasDefault = hasDefault || entry["index"].get<int>() == 0;
        const SourceAsset* table = assetOf(name);
        if (!table) {
            diagnostics.Error(list->file,
                              "language '" + name + "' has no table \"" + name + ".json\" in " + kLanguageBundle,
                              LineOfJsonString(*model.Text(list->file, diagnostics), name));
            continue;
        }
        tables.emplace_back(name, table);
    }
    if (!hasDefault) diagnostics.Error(list->file, "no language has index 0, the default", 1);

    // Keys used by the code go in first. As the first use wins, a key used by both code and a
    // template is reported against the code's key file.
    std::map<std::string, KeyUse> uses;
    for (const char* key : Language::Keys::CodeKeys)
        uses.try_emplace(key, KeyUse{"src/localisation/language_keys.h", 0});
    for (const BundleSource& source : model.Sources().bundles) {
        for (const SourceAsset& asset : source.assets) {
            if (asset.kind != SourceKind::Template) continue;
            if (const nlohmann::json* json = model.Json(asset.file, diagnostics)) {
                CollectKeys(*json, asset.file, *model.Text(asset.file, diagnostics), uses);
            }
        }
    }

    // The string entries of each table that could be read, by language. A language absent from
    // this map had an unusable table, and the placeholder comparison skips it.
    std::map<std::string, std::map<std::string, std::string>> texts;
    for (const auto& [name, table] : tables) {
        const nlohmann::json* json = model.Json(table->file, diagnostics);
        if (!json) continue;
        if (!json->is_object()) {
            diagnostics.Error(table->file, "a language table must be a JSON object of key to text", 1);
            continue;
        }
        const std::string& text = *model.Text(table->file, diagnostics);
        // Creates the language's entry even when its table is empty, so presence in `texts` means
        // the table was read.
        auto& entries = texts[name];
        for (const auto& [key, value] : json->items()) {
            if (!value.is_string()) {
                diagnostics.Error(table->file, "key \"" + key + "\": the text must be a string",
                                  LineOfJsonString(text, key));
                continue;
            }
            entries[key] = value.get<std::string>();
            // An unused key is only a warning, so it does not add to ErrorCount.
            if (!uses.contains(key)) {
                diagnostics.Warning(table->file, "key \"" + key + "\" is used by no template and no code",
                                    LineOfJsonString(text, key));
            }
        }
        for (const auto& [key, use] : uses) {
            // Asks the JSON itself and not `entries`: a key whose value is not a string has had
            // its own error above and must not be called missing as well.
            if (json->contains(key)) continue;
            diagnostics.Error(table->file, "missing key \"" + key + "\" (used by " + use.file.filename().string() +
                                               (use.line ? ":" + std::to_string(use.line) : "") + ")");
        }
    }

    // English is the reference for placeholders, so without a readable English table this
    // comparison is left out; the key checks above have already run.
    auto english = texts.find(kEnglish);
    if (english == texts.end()) return;
    for (const auto& [name, table] : tables) {
        if (name == kEnglish || !texts.contains(name)) continue;
        const std::string& text = *model.Text(table->file, diagnostics);
        for (const auto& [key, englishText] : english->second) {
            auto translated = texts[name].find(key);
            // A key without a usable translation is passed over here; if it is in use, the loops
            // above have already reported it.
            if (translated == texts[name].end()) continue;
            std::set<int> missing;
            const std::set<int> has = Placeholders(translated->second);
            // Compares sets of numbers, so a translation may reorder or repeat placeholders. For
            // the English "{0} of {1}", a translation holding only "{1}" is reported as lacking
            // {0}. Extra placeholders in the translation are not reported.
            for (int n : Placeholders(englishText)) {
                if (!has.contains(n)) missing.insert(n);
            }
            if (!missing.empty()) {
                diagnostics.Error(table->file,
                                  "key \"" + key + "\": the translation lacks " + Join(missing) +
                                      " of the English text \"" + englishText + "\"",
                                  LineOfJsonString(text, key));
            }
        }
    }
}

}  // namespace pack
