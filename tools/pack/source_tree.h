#pragma once
// The content sources: every folder under SRC/bundles that holds files is one bundle, named by its path
// ("bundles/ui/main" is "ui/main"). In a bundle folder each file is one asset named by its file name without
// its kind's suffix:
//
//   NAME.txt .csv .tsv .json .xml .bytes  text asset
//   NAME.template.json                     node template
//   NAME.png, NAME.svg                     texture NAME and a sprite NAME covering all of it (SVG is rasterised);
//                                          in a paged bundle a sprite NAME on a shared page (bundle_builder.h)
//   NAME.wav, NAME.ogg                     audio clip
//   NAME.ttf, NAME.otf                     font
//   NAME.sprite.json                       sprite settings of the image NAME (sprite_settings.h)
//   NAME.atlas/                            sprite atlas NAME: its PNG and SVG files become the atlas's sprites,
//                                          named by file name; NAME.atlas/atlas.json may set "padding" (pixels
//                                          between sprites, default 2), "maxSize" (largest side, default 4096)
//                                          and default sprite settings; NAME.atlas/X.sprite.json those of X.
//
// Hidden files (".name") are left out. Other files are errors, as are names used twice for one kind.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "pack/diagnostics.h"
#include "pack/settings.h"
#include "pack/sprite_settings.h"

namespace pack {

enum class SourceKind { Text, Template, Image, Audio, Font };

struct SourceAsset {
    std::string name;
    SourceKind kind = SourceKind::Text;
    std::filesystem::path file;
    std::string format;       // image "png"/"svg", audio "wav"/"ogg", font "ttf"/"otf"
    std::string archiveFile;  // its path inside the bundle archive
    SpriteSettings sprite;    // images
};

struct AtlasSource {
    std::string name;
    std::filesystem::path folder;
    std::vector<SourceAsset> sprites;
    int padding = 2;
    int maxSize = 4096;
};

struct BundleSource {
    std::string name;
    std::filesystem::path folder;
    std::vector<SourceAsset> assets;
    std::vector<AtlasSource> atlases;
    std::vector<std::filesystem::path> inputs;  // every file the build reads, sorted

    // Whether a reference "@bundle/NAME" finds something: an asset or an atlas of that name.
    bool HasAsset(std::string_view name) const;
};

struct SourceTree {
    std::filesystem::path root;
    std::vector<BundleSource> bundles;  // sorted by name

    const BundleSource* Find(std::string_view name) const;
};

inline constexpr const char* kBundlesFolderName = "bundles";

SourceTree ScanSources(const std::filesystem::path& root, const ContentSettings& settings, Diagnostics& diagnostics);

}  // namespace pack
