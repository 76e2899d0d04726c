/*
 * Turns the folder tree under SRC/bundles into a SourceTree for the later build steps. ScanSources
 * walks the folders and decides which of them are bundles; ScanBundle sorts a bundle's files into
 * assets and sidecars and hands its atlas folders to ScanAtlas. Both use Classify to tell a file's
 * kind from its suffix, and attach sidecars last, so that an image's own settings win over the
 * defaults it was given. Most problems drop only the item concerned and the scan goes on, so one
 * run can report many errors. Listings, inputs and bundles are sorted to keep the result
 * independent of the file system's order.
 */
#include "pack/source_tree.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/bundle/archive_path.h"
#include "engine/bundle/texture.h"

namespace pack {
namespace fs = std::filesystem;

// Compares names only, whatever the kind, so a text asset and an atlas of the same name both
// satisfy it.
bool BundleSource::HasAsset(std::string_view name) const {
    for (const SourceAsset& asset : assets) {
        if (asset.name == name) return true;
    }
    for (const AtlasSource& atlas : atlases) {
        if (atlas.name == name) return true;
    }
    return false;
}

// The pointer leads into the `bundles` vector, so it holds only until that vector is changed or
// destroyed. It is null when no bundle has exactly this name.
const BundleSource* SourceTree::Find(std::string_view name) const {
    for (const BundleSource& bundle : bundles) {
        if (bundle.name == name) return &bundle;
    }
    return nullptr;
}

namespace {

// The text must be longer than the suffix, so whatever is left after cutting the suffix off is
// never empty. The comparison is case-sensitive: "A.PNG" does not end with ".png".
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() > suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool Hidden(const fs::path& path) { return path.filename().string().starts_with("."); }

// This suffix also ends in ".json", so callers test for it before Classify, which would otherwise
// take a sidecar for a text asset.
constexpr std::string_view kSidecarSuffix = ".sprite.json";
constexpr std::string_view kAtlasSuffix = ".atlas";
constexpr std::string_view kAtlasSettingsName = "atlas.json";

struct Kind {
    std::string_view suffix;
    SourceKind kind;
    std::string_view format;
};

// Longer suffixes first, so ".template.json" wins over ".json".
constexpr Kind kKinds[] = {
    {".template.json", SourceKind::Template, ""},
    {".txt", SourceKind::Text, ""},
    {".csv", SourceKind::Text, ""},
    {".tsv", SourceKind::Text, ""},
    {".json", SourceKind::Text, ""},
    {".xml", SourceKind::Text, ""},
    {".bytes", SourceKind::Text, ""},
    {".png", SourceKind::Image, "png"},
    {".svg", SourceKind::Image, "svg"},
    {".wav", SourceKind::Audio, "wav"},
    {".ogg", SourceKind::Audio, "ogg"},
    {".ttf", SourceKind::Font, "ttf"},
    {".otf", SourceKind::Font, "otf"},
};

// Takes the first entry of kKinds whose suffix fits, after the whole file name has passed the
// archive's path rules. The sprite settings stay at their built-in defaults here; the callers put
// the inherited ones in.
std::optional<SourceAsset> Classify(const fs::path& file, Diagnostics& diagnostics) {
    const std::string fileName = file.filename().string();
    if (auto problem = engine::ArchivePathProblem(fileName)) {
        diagnostics.Error(file, "the file name is refused: " + *problem);
        return std::nullopt;
    }
    for (const Kind& kind : kKinds) {
        if (!EndsWith(fileName, kind.suffix)) continue;
        SourceAsset asset;
        // "menu.template.json" has 18 characters and its suffix 14, which leaves "menu".
        asset.name = fileName.substr(0, fileName.size() - kind.suffix.size());
        asset.kind = kind.kind;
        asset.file = file;
        asset.format = kind.format;
        // Images are stored as PNG whatever their source; other files keep their name.
        asset.archiveFile = asset.kind == SourceKind::Image ? asset.name + ".png" : fileName;
        return asset;
    }
    diagnostics.Error(file, "is not a kind of content file findscape-pack knows (see findscape-pack --help)");
    return std::nullopt;
}

// The JSON object of a settings file (atlas.json, NAME.sprite.json), or none after an error.
std::optional<nlohmann::json> ReadSettingsObject(const fs::path& file, std::string& text, Diagnostics& diagnostics) {
    auto read = ReadTextFile(file, diagnostics);
    if (!read) return std::nullopt;
    // The text goes to the caller before parsing, because later errors about single keys need it
    // to find their line.
    text = std::move(*read);
    auto json = ParseJson(file, text, diagnostics);
    if (!json) return std::nullopt;
    if (!json->is_object()) {
        diagnostics.Error(file, "must hold a JSON object", 1);
        return std::nullopt;
    }
    return json;
}

void ApplySidecar(const fs::path& file, SpriteSettings& settings, Diagnostics& diagnostics) {
    std::string text;
    auto json = ReadSettingsObject(file, text, diagnostics);
    if (!json) return;
    for (const auto& [key, value] : json->items()) {
        (void)value;
        // An unknown key is reported but does not stop the file: ApplySpriteSettings skips it and
        // still applies the valid ones.
        if (!IsSpriteSettingKey(key))
            diagnostics.Error(file, "\"" + key + "\" is not a sprite setting", LineOfJsonString(text, key));
    }
    ApplySpriteSettings(*json, file, text, settings, diagnostics);
}

// Sorted regular, non-hidden files and folders of one folder.
void ListFolder(const fs::path& folder, std::vector<fs::path>& files, std::vector<fs::path>& folders) {
    // The iterator gives entries in no specified order, hence the sorting below. It also decides
    // which of two files with the same name is kept, since the first one wins.
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (Hidden(entry.path())) continue;
        if (entry.is_directory()) {
            folders.push_back(entry.path());
        } else if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
}

// Attaches NAME.sprite.json files to the images named NAME; a sidecar without its image is an error.
void AttachSidecars(std::vector<SourceAsset>& images, const std::map<std::string, fs::path>& sidecars,
                    Diagnostics& diagnostics) {
    for (const auto& [name, sidecar] : sidecars) {
        bool found = false;
        for (SourceAsset& image : images) {
            // A bundle passes all its assets, so the kind is tested to keep a text or a sound of
            // the same name from taking the settings.
            if (image.kind == SourceKind::Image && image.name == name) {
                ApplySidecar(sidecar, image.sprite, diagnostics);
                found = true;
            }
        }
        if (!found)
            diagnostics.Error(sidecar, "gives sprite settings for '" + name + "', but there is no image of that name");
    }
}

// Reads the folder in two passes: the first applies atlas.json and collects sidecars and images,
// the second builds the sprites. Every sprite thus starts from the finished defaults, wherever
// atlas.json falls in the sorted list. Returns none when no usable image remains.
std::optional<AtlasSource> ScanAtlas(const fs::path& folder, const std::string& name, const ContentSettings& settings,
                                     BundleSource& bundle, Diagnostics& diagnostics) {
    AtlasSource atlas;
    atlas.name = name;
    atlas.folder = folder;
    std::vector<fs::path> files, folders;
    ListFolder(folder, files, folders);
    for (const fs::path& sub : folders) diagnostics.Error(sub, "an atlas folder holds images only, not folders");

    // Layers build up from here: with "pixelsPerUnit" 100 in content.json, 50 in atlas.json and 25
    // in a sidecar, the sidecar's image gets 25 and the atlas's other images 50.
    SpriteSettings defaults = settings.sprites;
    std::map<std::string, fs::path> sidecars;
    std::vector<fs::path> images;
    for (const fs::path& file : files) {
        // Recorded before the file is examined, so settings files and refused files count as
        // inputs of the bundle as well.
        bundle.inputs.push_back(file);
        const std::string fileName = file.filename().string();
        if (fileName == kAtlasSettingsName) {
            std::string text;
            auto json = ReadSettingsObject(file, text, diagnostics);
            if (!json) continue;
            for (const auto& [key, value] : json->items()) {
                if (key == "padding" || key == "maxSize") {
                    // A padding of 0 lets sprites touch, while a largest side of 0 could hold
                    // nothing, so "maxSize" starts at 1.
                    const int64_t low = key == "padding" ? 0 : 1;
                    // The type test comes first because get throws on a value that is not a
                    // number. A fraction such as 2.5 is refused rather than cut to 2.
                    if (!value.is_number_integer() || value.get<int64_t>() < low ||
                        value.get<int64_t>() > engine::kMaxTextureSide) {
                        diagnostics.Error(file,
                                          "\"" + key + "\" must be an integer from " + std::to_string(low) + " to " +
                                              std::to_string(engine::kMaxTextureSide),
                                          LineOfJsonString(text, key));
                        // Skips this key only; the atlas keeps its earlier value, and the
                        // remaining keys are still read.
                        continue;
                    }
                    (key == "padding" ? atlas.padding : atlas.maxSize) = value.get<int>();
                } else if (!IsSpriteSettingKey(key)) {
                    diagnostics.Error(file, "\"" + key + "\" is not an atlas or sprite setting",
                                      LineOfJsonString(text, key));
                }
            }
            // Gets the whole object, "padding" and "maxSize" included, as keys that are no sprite
            // settings are passed over there.
            ApplySpriteSettings(*json, file, text, defaults, diagnostics);
        } else if (EndsWith(fileName, kSidecarSuffix)) {
            sidecars[fileName.substr(0, fileName.size() - kSidecarSuffix.size())] = file;
        } else {
            images.push_back(file);
        }
    }

    std::map<std::string, fs::path> seen;
    for (const fs::path& file : images) {
        auto sprite = Classify(file, diagnostics);
        if (!sprite) continue;
        // Tested before the name is claimed, so a stray "coin.csv" cannot take the name from
        // "coin.png".
        if (sprite->kind != SourceKind::Image) {
            diagnostics.Error(file, "an atlas folder holds PNG and SVG images only");
            continue;
        }
        // The suffix is already gone from the name, so "coin.png" and "coin.svg" collide. The PNG
        // sorts first and is kept; the SVG is reported.
        if (auto [it, inserted] = seen.emplace(sprite->name, file); !inserted) {
            diagnostics.Error(file, "sprite name '" + sprite->name + "' of atlas '" + name + "' is already taken by " +
                                        it->second.filename().string());
            continue;
        }
        sprite->sprite = defaults;
        atlas.sprites.push_back(std::move(*sprite));
    }
    // Has to follow the loop that copies the defaults, which would otherwise overwrite the
    // sidecars' values.
    AttachSidecars(atlas.sprites, sidecars, diagnostics);
    if (atlas.sprites.empty()) {
        diagnostics.Error(folder, "atlas '" + name + "' holds no images");
        return std::nullopt;
    }
    return atlas;
}

// Fills a bundle whose name and folder are already set. Files come first, then the atlas folders,
// whose files ScanAtlas adds to the same input list.
void ScanBundle(BundleSource& bundle, const std::vector<fs::path>& files, const std::vector<fs::path>& atlasFolders,
                const ContentSettings& settings, Diagnostics& diagnostics) {
    std::map<std::string, fs::path> sidecars;
    // Names are unique per kind of asset the bundle will hold.
    std::map<std::pair<std::string, std::string>, fs::path> taken;
    // Returns whether the name was free for that type. "icon.png" and "icon.wav" can share a
    // bundle as texture and audio, but "icon.png" and "icon.svg" are both textures and clash.
    auto claim = [&](const std::string& type, const std::string& name, const fs::path& file) {
        auto [it, inserted] = taken.emplace(std::make_pair(type, name), file);
        if (!inserted) {
            diagnostics.Error(file, type + " name '" + name + "' of bundle '" + bundle.name + "' is already taken by " +
                                        it->second.filename().string());
        }
        return inserted;
    };
    for (const fs::path& file : files) {
        bundle.inputs.push_back(file);
        const std::string fileName = file.filename().string();
        if (EndsWith(fileName, kSidecarSuffix)) {
            sidecars[fileName.substr(0, fileName.size() - kSidecarSuffix.size())] = file;
            continue;
        }
        auto asset = Classify(file, diagnostics);
        if (!asset) continue;
        // Indexed by the value of SourceKind, so the words must stay in the order of that enum,
        // and a new kind needs its word here.
        static const char* kTypeWords[] = {"text", "template", "texture", "audio", "font"};
        if (!claim(kTypeWords[static_cast<int>(asset->kind)], asset->name, file)) continue;
        asset->sprite = settings.sprites;
        bundle.assets.push_back(std::move(*asset));
    }
    AttachSidecars(bundle.assets, sidecars, diagnostics);
    for (const fs::path& folder : atlasFolders) {
        const std::string folderName = folder.filename().string();
        // "icons.atlas" becomes "icons". The caller chose these folders with EndsWith, so the
        // subtraction cannot underflow.
        const std::string name = folderName.substr(0, folderName.size() - kAtlasSuffix.size());
        if (auto problem = engine::ArchivePathProblem(name)) {
            diagnostics.Error(folder, "the atlas name is refused: " + *problem);
            continue;
        }
        // Atlases are claimed under a type of their own, so an atlas may share its name with a
        // texture of the bundle.
        if (!claim("atlas", name, folder)) continue;
        if (auto atlas = ScanAtlas(folder, name, settings, bundle, diagnostics))
            bundle.atlases.push_back(std::move(*atlas));
    }
    // Sorted only now, because ScanAtlas has appended its files after those of the bundle folder.
    std::sort(bundle.inputs.begin(), bundle.inputs.end());
}

}  // namespace

SourceTree ScanSources(const fs::path& root, const ContentSettings& settings, Diagnostics& diagnostics) {
    SourceTree tree;
    tree.root = root;
    const fs::path bundlesRoot = root / kBundlesFolderName;
    if (!fs::is_directory(bundlesRoot)) {
        diagnostics.Error(bundlesRoot, "is missing: content bundles are folders under SRC/bundles");
        return tree;
    }
    // A stack of folders still to visit replaces recursion. Folders come off it in no useful
    // order, which the sort at the end makes good.
    std::vector<fs::path> pending{bundlesRoot};
    while (!pending.empty()) {
        const fs::path folder = pending.back();
        pending.pop_back();
        std::vector<fs::path> files, folders, atlasFolders;
        ListFolder(folder, files, folders);
        // Atlas folders are kept off the stack; otherwise their images would be scanned a second
        // time as a bundle of their own.
        for (const fs::path& sub : folders) {
            (EndsWith(sub.filename().string(), kAtlasSuffix) ? atlasFolders : pending).push_back(sub);
        }
        // A folder holding only plain subfolders is no bundle. Its subfolders are already on the
        // stack, so "ui/main" is found even when "ui" has no files.
        if (files.empty() && atlasFolders.empty()) continue;
        // generic_string writes "/" on every platform, so bundle names come out the same on
        // Windows.
        const std::string name = fs::relative(folder, bundlesRoot).generic_string();
        // The root's path relative to itself is ".", which is no bundle name, so whatever lies
        // here is reported instead of packed.
        if (folder == bundlesRoot) {
            for (const fs::path& file : files) diagnostics.Error(file, "lies directly in bundles/ and so in no bundle");
            for (const fs::path& atlas : atlasFolders)
                diagnostics.Error(atlas, "lies directly in bundles/ and so in no bundle");
            continue;
        }
        if (auto problem = engine::ArchivePathProblem(name)) {
            diagnostics.Error(folder, "the bundle name '" + name + "' is refused: " + *problem);
            // Only this folder is given up; those below it are on the stack and are judged by
            // their own names.
            continue;
        }
        BundleSource bundle;
        bundle.name = name;
        bundle.folder = folder;
        ScanBundle(bundle, files, atlasFolders, settings, diagnostics);
        tree.bundles.push_back(std::move(bundle));
    }
    std::sort(tree.bundles.begin(), tree.bundles.end(),
              [](const BundleSource& a, const BundleSource& b) { return a.name < b.name; });
    return tree;
}

}  // namespace pack
