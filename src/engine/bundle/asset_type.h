#pragma once
// The kinds of asset a bundle holds, as the manifest names them, and the asset class of each kind.

#include <optional>
#include <string_view>
#include <typeindex>

namespace engine {

enum class AssetType {
    Any,          // a load that takes whatever the name finds
    Text,         // TextAsset: UTF-8 text (tables, JSON documents)
    Texture,      // Texture: decoded RGBA pixels
    Sprite,       // Sprite: a rectangle of a texture with pivot, scale and physics outline
    SpriteAtlas,  // SpriteAtlas: one texture and its sprites, which are its sub-assets
    AudioClip,    // AudioClipData: WAV or OGG bytes
    Template,     // Template: a node template (JSON)
    Font,         // FontAsset: TTF or OTF bytes
};

// The manifest's word for a type: "text", "texture", "sprite", "atlas", "audio", "template", "font" ("any").
std::string_view AssetTypeName(AssetType type);
std::optional<AssetType> ParseAssetType(std::string_view name);

// The type that loads objects of `type` (an asset class, or engine::Object for Any); none for other classes.
std::optional<AssetType> AssetTypeOf(std::type_index type);

// True when an object loaded as `loaded` satisfies a request for `wanted`.
constexpr bool AssetTypeMatches(AssetType wanted, AssetType loaded) {
    return wanted == AssetType::Any || wanted == loaded;
}

}  // namespace engine
