#pragma once
// How an image becomes a sprite. Settings come, later ones winning, from the defaults below, the "sprites"
// object of content.json, an atlas folder's atlas.json, and the image's own NAME.sprite.json:
//
//   { "pivot": [0.5, 0],          normalised, (0, 0) the bottom-left corner        default [0.5, 0.5]
//     "pixelsPerUnit": 100,       pixels per world unit                            default 100
//     "outline": true,            trace a physics outline from the alpha channel   default true
//     "outlineTolerance": 1.0,    how far (pixels) the simplified outline may stray default 1.0
//     "alphaThreshold": 1,        alpha (0..255) from which a pixel is solid       default 1
//     "scale": 1.0,               SVG only: rasterise at this multiple of its size default 1.0
//     "border": [60, 60, 60, 60], nine-slice borders left, bottom, right, top, in
//                                  pixels of the packed sprite                     default none
//     "textArea": [96, 44, 96, 30] } where text may sit on the art (a ribbon's band, a button's
//                                  face), pixels in from left, bottom, right, top;
//                                  checked here, read by the screens' layout test  default the whole sprite

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/bundle/sprite.h"
#include "engine/core/math.h"
#include "pack/diagnostics.h"

namespace pack {

struct SpriteSettings {
    engine::Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.f;
    bool outline = true;
    float outlineTolerance = 1.f;
    int alphaThreshold = 1;
    float scale = 1.f;
    engine::SpriteBorder border;
};

// True when `key` is one of the sprite settings above.
bool IsSpriteSettingKey(std::string_view key);

// Applies the sprite keys of `object` (others are left to the caller) onto `settings`; bad values are errors
// naming `file` and the line of the key in `text`.
void ApplySpriteSettings(const nlohmann::json& object, const std::filesystem::path& file, std::string_view text,
                         SpriteSettings& settings, Diagnostics& diagnostics);

}  // namespace pack
