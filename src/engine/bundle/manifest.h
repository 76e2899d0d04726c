#pragma once
// manifest.json, the table of contents of a bundle archive. findscape-pack writes it, AssetBundle reads it.
//
//   {
//     "format": 1,
//     "bundle": "ui/main",
//     "assets": [
//       {"name": "Readme",    "type": "text",     "file": "Readme.txt"},
//       {"name": "Bg",        "type": "texture",  "file": "Bg.lz4", "encoding": "rgba-lz4", "opaque": true},
//       {"name": "Bg",        "type": "sprite",   "texture": "Bg", "rect": [0, 0, 640, 480],
//        "pivot": [0.5, 0.5], "pixelsPerUnit": 100, "outline": [[0, 0, 640, 0, 640, 480, 0, 480]]},
//       {"name": "Items",     "type": "atlas",    "file": "Items.png",
//        "sprites": [{"name": "Key", "rect": [2, 2, 64, 32], "pivot": [0.5, 0.5], "pixelsPerUnit": 100,
//                     "outline": [[...]]}, ...]},
//       {"name": "click",     "type": "audio",    "file": "click.wav", "format": "wav"},
//       {"name": "MainLayer", "type": "template", "file": "MainLayer.json"},
//       {"name": "Title",     "type": "font",     "file": "Title.ttf", "format": "ttf"}
//     ]
//   }
//
// Names are unique per type (a texture and its sprite share a name). "file" is an archive path (archive_path.h);
// a sprite's "texture" names a texture asset of the same bundle. "rect" is [x, y, width, height] in texture
// pixels from the top-left; "pivot" is normalised with (0, 0) at the bottom-left; each "outline" polygon is a
// flat list x0, y0, x1, y1, ... of at least three points, in pixels from the rectangle's top-left, y down
// (sprite.h). "pivot" defaults to [0.5, 0.5] and "pixelsPerUnit" to 100; "outline" may be left out, and so may
// "border", the nine-slice borders [left, bottom, right, top] in pixels (none by default). A texture's or
// atlas's "encoding" is "png" (the default) or "rgba-lz4" (lz4_texture.h); "opaque": true says that every
// alpha is 255 (false by default).

#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle/asset_type.h"
#include "engine/bundle/sprite.h"
#include "engine/bundle/texture.h"
#include "engine/core/math.h"

namespace engine {

inline constexpr std::string_view kManifestEntryName = "manifest.json";
// The manifest format this engine reads and findscape-pack writes; a newer one is refused.
inline constexpr int kManifestFormat = 1;

struct SpriteRecord {
    std::string name;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.f;
    std::vector<Polygon> outline;
    SpriteBorder border;
};

struct ManifestAsset {
    std::string name;
    AssetType type = AssetType::Text;
    std::string file;                                 // every type but sprite
    std::string format;                               // audio: "wav" or "ogg"; font: "ttf" or "otf"
    std::string texture;                              // sprite: the texture asset it cuts from
    SpriteRecord sprite;                              // sprite: its rectangle, pivot, scale and outline
    std::vector<SpriteRecord> sprites;                // atlas: its sprites, in order
    TextureEncoding encoding = TextureEncoding::Png;  // texture and atlas: how "file" stores the pixels
    bool opaque = false;                              // texture and atlas: every alpha is 255
};

struct Manifest {
    std::string bundle;
    std::vector<ManifestAsset> assets;
};

// Reads and checks a manifest; `label` names the bundle in errors. Throws BundleError for text that is not
// JSON, missing or mistyped members, unsafe file paths, duplicate names and sprites of unknown textures.
Manifest ParseManifest(std::string_view text, const std::string& label);

std::string SerializeManifest(const Manifest& manifest);

}  // namespace engine
