/*
 * Checks the audio table, the audio clips and the templates' click sounds against one another.
 * CheckSoundKeys first looks for the table among the text assets, and ReadAudioTable turns it into
 * a map of keys, reporting rows without a clip on the way. Each template's JSON is then walked and
 * its click sounds are looked up in that map, so the table has to be read before the templates.
 * Nothing is returned: findings go to the Diagnostics.
 */
#include "pack/sound_checks.h"

#include <map>
#include <string_view>
#include <vector>

#include "config/csv_text.h"

namespace pack {
namespace fs = std::filesystem;

namespace {

constexpr const char* kAudioTableName = "AudioConfig";
constexpr const char* kClickSoundField = "_clickSound";

// Whether a bundle of the content holds an audio clip at `path` ("bundle/asset").
bool IsAudioClip(const SourceTree& sources, const std::string& path) {
    // Splits at the last "/", because bundle names may hold slashes themselves:
    // "levels/extra/boom" is asset "boom" of bundle "levels/extra". A path without a slash names
    // no bundle and is no clip.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return false;
    const std::string bundle = path.substr(0, slash), name = path.substr(slash + 1);
    for (const BundleSource& source : sources.bundles) {
        if (source.name != bundle) continue;
        for (const SourceAsset& asset : source.assets) {
            // The kind has to match too, since a text or an image in the same bundle may carry the
            // clip's name.
            if (asset.kind == SourceKind::Audio && asset.name == name) return true;
        }
    }
    return false;
}

// The table's keys and the line of each, read as the game reads the file (a key listed twice is the
// configuration check's to report); errors for rows whose clip is missing.
std::map<std::string, size_t> ReadAudioTable(ContentModel& model, Diagnostics& diagnostics, const fs::path& file) {
    std::map<std::string, size_t> keys;
    const std::string* text = model.Text(file, diagnostics);
    if (!text) return keys;
    const Tolmar::CSVConfig::CsvText csv(*text);
    for (const Tolmar::CSVConfig::CsvLine& line : csv.Lines()) {
        if (Tolmar::CSVConfig::CsvText::IsSkipped(line.text, Tolmar::CSVConfig::CsvFileKind::Table)) continue;
        const std::vector<std::string_view> cells = Tolmar::CSVConfig::SplitCells(line.text);
        const std::string key(cells[0]);
        // A row with a single cell gives an empty clip path, which IsAudioClip refuses, so the row
        // is reported below.
        const std::string clip(cells.size() > 1 ? cells[1] : std::string_view());
        const size_t number = static_cast<size_t>(line.number);
        if (key.empty()) continue;
        // emplace keeps the first line of a repeated key, but the clip of the repeated row is
        // still checked.
        keys.emplace(key, number);
        if (!IsAudioClip(model.Sources(), clip)) {
            diagnostics.Error(file, "sound '" + key + "' names '" + clip + "', which is no audio clip of the content",
                              number);
        }
    }
    return keys;
}

// Every "_clickSound" of a component in the template tree.
void CollectClickSounds(const nlohmann::json& node, std::vector<std::string>& sounds) {
    if (node.is_object()) {
        auto it = node.find(kClickSoundField);
        // The type is tested before get, which throws on a value that is not a string. An empty
        // string counts as no click sound.
        if (it != node.end() && it->is_string() && !it->get<std::string>().empty())
            sounds.push_back(it->get<std::string>());
        // The walk goes on below an object that has the field, so nested nodes are reached at any
        // depth.
        for (const auto& [name, value] : node.items()) CollectClickSounds(value, sounds);
    } else if (node.is_array()) {
        for (const auto& value : node) CollectClickSounds(value, sounds);
    }
}

}  // namespace

void CheckSoundKeys(ContentModel& model, Diagnostics& diagnostics) {
    std::map<std::string, size_t> keys;
    bool haveTable = false;
    for (const BundleSource& bundle : model.Sources().bundles) {
        for (const SourceAsset& asset : bundle.assets) {
            if (asset.kind == SourceKind::Text && asset.name == kAudioTableName && asset.file.extension() == ".csv") {
                keys = ReadAudioTable(model, diagnostics, asset.file);
                haveTable = true;
            }
        }
    }
    if (!haveTable) return;  // content without sound (test fixtures) has nothing to check
    for (const BundleSource& bundle : model.Sources().bundles) {
        for (const SourceAsset& asset : bundle.assets) {
            if (asset.kind != SourceKind::Template) continue;
            const nlohmann::json* json = model.Json(asset.file, diagnostics);
            if (!json) continue;
            std::vector<std::string> sounds;
            CollectClickSounds(*json, sounds);
            // A sound named twice in one template is in the list twice, and gives two errors when
            // the table lacks it.
            for (const std::string& sound : sounds) {
                if (!keys.count(sound))
                    diagnostics.Error(asset.file, "click sound '" + sound + "' is no key of the audio table");
            }
        }
    }
}

}  // namespace pack
