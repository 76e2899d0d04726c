/*
 * Registers a callback with the component registry that turns a content path into an asset of an
 * open bundle. The callback splits the path, checks that the bundle is open and loads the asset
 * with the kind matching the requested C++ type. A malformed path or a closed bundle throws.
 */
#include "content/template_asset_resolver.h"

#include <stdexcept>
#include <typeindex>

#include "content/asset_bundle_manager.h"
#include "content/asset_bundle_utility.h"
#include "engine/bundle/asset_bundle.h"
#include "engine/core/registry.h"

namespace Tolmar::ABM {
namespace {

// Types are compared exactly, so a class derived from a listed one falls through to Any, as an
// unlisted type does.
engine::AssetType AssetTypeOf(std::type_index type) {
    using engine::AssetType;
    if (type == typeid(engine::Sprite)) return AssetType::Sprite;
    if (type == typeid(engine::Texture)) return AssetType::Texture;
    if (type == typeid(engine::SpriteAtlas)) return AssetType::SpriteAtlas;
    if (type == typeid(engine::TextAsset)) return AssetType::Text;
    if (type == typeid(engine::Template)) return AssetType::Template;
    if (type == typeid(engine::FontAsset)) return AssetType::Font;
    if (type == typeid(engine::AudioClipData)) return AssetType::AudioClip;
    return AssetType::Any;
}

}  // namespace

void InstallTemplateAssetResolver() {
    engine::ComponentRegistry::SetAssetResolver([](std::type_index type, const std::string& path) {
        std::string bundle, asset;
        if (!AssetBundleUtility::TrySplitPath(path, bundle, asset))
            throw std::invalid_argument("Invalid path: " + path);
        auto* manager = AssetBundleManager::Instance();
        // The callback answers synchronously, so it reports a closed bundle and does not open it.
        if (!manager->GetCachedAssetBundle(bundle)) {
            throw std::runtime_error("the bundle '" + bundle + "' is not open");
        }
        return manager->LoadFromCachedAssetBundle(bundle, asset, AssetTypeOf(type));
    });
}

}  // namespace Tolmar::ABM
