/*
 * Builds an atlas of level thumbnails by following level table rows to their scene descriptions
 * and on to the SVG backgrounds. Each thumbnail is a copy of the background's source asset,
 * renamed to the level's id and given a scale that fits the thumbnail width, so nothing is
 * rasterised here. AddLevelThumbnails changes the source tree in place, adding the atlas and the
 * files it derives from to the thumbnail bundle. Broken references are mostly passed over in
 * silence; unsuitable backgrounds are reported.
 */
#include "pack/level_thumbnails.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "pack/image_size.h"

namespace pack {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// At the last "/", as the game splits a content path.
bool SplitPath(const std::string& path, std::string& bundle, std::string& asset) {
    const size_t slash = path.rfind('/');
    // "a/b/c" splits into "a/b" and "c"; a path with no slash, or with its last slash at the
    // start, is refused and leaves both outputs untouched.
    if (slash == std::string::npos || slash == 0) return false;
    bundle = path.substr(0, slash);
    asset = path.substr(slash + 1);
    return true;
}

const SourceAsset* FindOfKind(const BundleSource& bundle, const std::string& name, SourceKind kind) {
    for (const SourceAsset& asset : bundle.assets) {
        if (asset.name == name && asset.kind == kind) return &asset;
    }
    return nullptr;
}

// The level table's rows as (level number, scene path); marker and malformed lines are the table check's.
std::vector<std::pair<std::string, std::string>> LevelRows(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // The file is read in binary mode, so lines ending in CRLF still carry their "\r" here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#' || line[0] == '%' || line[0] == '$' || line[0] == '?') continue;
        const size_t first = line.find(',');
        const size_t second = first == std::string::npos ? first : line.find(',', first + 1);
        // Two commas are required, because the scene is the text between the first and the second.
        // "3,levels/a,x" gives ("3", "levels/a").
        if (second == std::string::npos) continue;
        std::string id = line.substr(0, first);
        // Spaces are removed from the id, which becomes the sprite's name; the scene path is kept
        // as written.
        std::erase_if(id, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
        rows.emplace_back(id, line.substr(first + 1, second - first - 1));
    }
    return rows;
}

}  // namespace

void AddLevelThumbnails(SourceTree& tree, Diagnostics& diagnostics) {
    // The iterator and the asset pointers taken below stay valid because no bundle or asset is
    // added to the tree afterwards.
    auto target = std::find_if(tree.bundles.begin(), tree.bundles.end(),
                               [](const BundleSource& b) { return b.name == kLevelThumbnailBundle; });
    const SourceAsset* table = nullptr;
    for (const BundleSource& bundle : tree.bundles) {
        if (const SourceAsset* found = FindOfKind(bundle, "LevelConfig", SourceKind::Text)) table = found;
    }
    // Without a table or a bundle to receive the atlas there is nothing to do, and this is not an
    // error.
    if (!table || target == tree.bundles.end()) return;
    const std::optional<std::string> text = ReadText(table->file);
    if (!text) return;  // the table check reports an unreadable table

    AtlasSource atlas;
    atlas.name = kLevelThumbnailAtlas;
    atlas.folder = table->file;
    std::vector<fs::path> inputs{table->file};
    for (const auto& [id, scene] : LevelRows(*text)) {
        std::string bundleName, assetName;
        if (!SplitPath(scene, bundleName, assetName)) continue;
        const BundleSource* sceneBundle = tree.Find(bundleName);
        const SourceAsset* description = sceneBundle ? FindOfKind(*sceneBundle, assetName, SourceKind::Text) : nullptr;
        if (!description) continue;
        // Listed before it is parsed, so a description that yields no thumbnail still counts as an
        // input, provided another level yields one.
        inputs.push_back(description->file);
        const std::optional<std::string> json = ReadText(description->file);
        // With exceptions turned off, invalid JSON gives a discarded value, which is not an object
        // and fails the next test. That test also has to come before the lookup, as indexing a
        // const object needs an existing key.
        const nlohmann::json parsed = json ? nlohmann::json::parse(*json, nullptr, false) : nlohmann::json();
        if (!parsed.is_object() || !parsed.contains("BackgroundPath") || !parsed["BackgroundPath"].is_string())
            continue;
        const std::string background = parsed["BackgroundPath"].get<std::string>();
        // Reuses the two strings for the background's path; the scene's names are no longer
        // needed.
        if (!SplitPath(background, bundleName, assetName)) continue;
        const BundleSource* backgroundBundle = tree.Find(bundleName);
        const SourceAsset* image =
            backgroundBundle ? FindOfKind(*backgroundBundle, assetName, SourceKind::Image) : nullptr;
        if (!image) continue;
        if (image->format != "svg") {
            diagnostics.Error(image->file, "level " + id + "'s background must be an SVG to make its thumbnail for " +
                                               std::string(kLevelThumbnailBundle) + "/" + kLevelThumbnailAtlas);
            continue;
        }
        SourceAsset sprite = *image;
        sprite.name = id;
        // Drops the background's own sprite settings, so its scale and the like do not carry over
        // to the thumbnail.
        sprite.sprite = SpriteSettings{};
        sprite.sprite.outline = false;
        const std::optional<std::string> svg = ReadText(image->file);
        const auto size = svg ? SourceImageSize(sprite, engine::platform::AsBytes(*svg)) : std::nullopt;
        // A width of 0 would make the scale below a division by zero.
        if (!size || size->first <= 0) {
            diagnostics.Error(image->file, "has no size to make level " + id + "'s thumbnail from");
            continue;
        }
        // The largest scale whose rasterised width (rounded up) is still the thumbnail's width.
        float scale = static_cast<float>(kLevelThumbnailWidth) / static_cast<float>(size->first);
        while (static_cast<double>(size->first) * scale > kLevelThumbnailWidth) scale = std::nextafter(scale, 0.f);
        // The step down matters when the division rounds up. For a width of 100 from 300, the
        // float nearest 1/3 gives about 100.000003, which would round up to 101 pixels; the next
        // smaller float gives 99.999994, which rounds up to 100.
        sprite.sprite.scale = scale;
        inputs.push_back(image->file);
        atlas.sprites.push_back(std::move(sprite));
    }
    // With no thumbnails the bundle is left exactly as it was, without an empty atlas or extra
    // inputs.
    if (atlas.sprites.empty()) return;
    target->atlases.push_back(std::move(atlas));
    target->inputs.insert(target->inputs.end(), inputs.begin(), inputs.end());
    // Levels can share a description or background, and the bundle may already list a file.
    // Sorting comes first because unique removes adjacent duplicates only.
    std::sort(target->inputs.begin(), target->inputs.end());
    target->inputs.erase(std::unique(target->inputs.begin(), target->inputs.end()), target->inputs.end());
}

}  // namespace pack
