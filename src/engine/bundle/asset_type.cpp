/*
 * Ties each AssetType to its manifest word and to its asset class. One table serves both
 * directions between type and word, so they cannot disagree, while classes are matched by a chain
 * of exact type comparisons.
 */
#include "engine/bundle/asset_type.h"

#include "engine/bundle/assets.h"
#include "engine/bundle/sprite.h"
#include "engine/bundle/texture.h"
#include "engine/core/object.h"
#include "engine/core/template.h"

namespace engine {
namespace {

struct TypeName {
    AssetType type;
    std::string_view name;
};

// A new AssetType needs a row here; without one its name reads "?" and its word does not parse.
constexpr TypeName kNames[] = {
    {AssetType::Any, "any"},           {AssetType::Text, "text"},         {AssetType::Texture, "texture"},
    {AssetType::Sprite, "sprite"},     {AssetType::SpriteAtlas, "atlas"}, {AssetType::AudioClip, "audio"},
    {AssetType::Template, "template"}, {AssetType::Font, "font"},
};

}  // namespace

std::string_view AssetTypeName(AssetType type) {
    for (const auto& entry : kNames) {
        if (entry.type == type) return entry.name;
    }
    return "?";
}

std::optional<AssetType> ParseAssetType(std::string_view name) {
    for (const auto& entry : kNames) {
        // "any" is a kind of request, not of asset, so it does not parse although AssetTypeName
        // returns it.
        if (entry.name == name && entry.type != AssetType::Any) return entry.type;
    }
    return std::nullopt;
}

// Only the exact class matches: one derived from Texture gives none.
std::optional<AssetType> AssetTypeOf(std::type_index type) {
    if (type == typeid(Object)) return AssetType::Any;
    if (type == typeid(TextAsset)) return AssetType::Text;
    if (type == typeid(Texture)) return AssetType::Texture;
    if (type == typeid(Sprite)) return AssetType::Sprite;
    if (type == typeid(SpriteAtlas)) return AssetType::SpriteAtlas;
    if (type == typeid(AudioClipData)) return AssetType::AudioClip;
    if (type == typeid(Template)) return AssetType::Template;
    if (type == typeid(FontAsset)) return AssetType::Font;
    return std::nullopt;
}

}  // namespace engine
