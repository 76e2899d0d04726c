/*
 * Keeps one shared handle per content text and balances the loads made through it against bundle
 * references. Parse finds or creates the handle, each load raises _refCounter, and the last
 * Release returns the counted bundle references and destroys the held asset. Cache keeps each
 * handle alive, so an engine reset clears their state but does not remove them.
 */
#include "content/asset_ref.h"

#include <typeindex>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "foundation/blank_text.h"

namespace Tolmar::ABM {

void AssetRef::ForgetOnReset() {
    // Handles live for the process, but what they hold belongs to the engine that Reset starts afresh.
    static const bool registered = [] {
        // The counts are zeroed without unloading anything, and pointers handed out by Parse
        // earlier stay usable.
        engine::Engine::Get().AddResetHandler([] {
            for (auto& [text, ref] : Cache) {
                ref->_refCounter = 0;
                ref->_bundleReferences = 0;
                ref->_asset.Reset();
            }
        });
        return true;
    }();
    (void)registered;
}

std::shared_ptr<AssetRef> AssetRef::Parse(const std::string& content) {
    if (foundation::IsBlank(content)) return nullptr;
    if (auto it = Cache.find(content); it != Cache.end()) return it->second;
    size_t slash = content.rfind('/');
    if (slash == std::string::npos) return nullptr;
    ForgetOnReset();
    auto ref = std::make_shared<AssetRef>();
    if (content.back() == '*') {
        std::string path = content.substr(0, content.size() - 1);
        ref->_assetName = path.substr(slash + 1);
        ref->_assetBundlePath = std::move(path);
    } else {
        ref->_assetBundlePath = content.substr(0, slash);
        ref->_assetName = content.substr(slash + 1);
    }
    // The key is the whole text, so "fx/Sparkle*" and "fx/Sparkle/Sparkle" get separate handles,
    // each with its own counts, though both name the same asset.
    Cache.emplace(content, ref);
    return ref;
}

void AssetRef::ReleaseAll() {
    for (auto& [text, ref] : Cache) ref->Release(true);
}

void AssetRef::LogTypeError(const std::type_info& type) const {
    engine::Debug::LogError("AssetRef load type error! Bundle:" + _assetBundlePath + ", Asset:" + _assetName +
                            ", Type:" + engine::SimpleTypeName(type));
}

void AssetRef::HoldLoadedFromCache(const std::shared_ptr<engine::Object>& asset) {
    _asset = engine::Ptr<engine::Object>(asset);
    if (auto* entry = AssetBundleManager::Instance()->GetCachedAssetBundle(_assetBundlePath)) {
        entry->Retain();
        ++_bundleReferences;
    }
}

std::shared_ptr<engine::Object> AssetRef::Load(const std::type_info& type) {
    // Counted before anything can fail, so a load that returns none still needs its Release.
    ++_refCounter;
    if (auto held = _asset.Lock()) {
        // typeid of the dereferenced object gives its runtime type, which must match exactly.
        if (std::type_index(typeid(*held)) == std::type_index(type)) return held;
        LogTypeError(type);
        return nullptr;
    }
    const std::optional<engine::AssetType> assetType = engine::AssetTypeOf(type);
    if (!assetType) {
        LogTypeError(type);
        return nullptr;
    }
    auto loaded = AssetBundleManager::Instance()->LoadFromCachedAssetBundle(_assetBundlePath, _assetName, *assetType);
    if (loaded) HoldLoadedFromCache(loaded);
    return loaded;
}

void AssetRef::Release(bool force) {
    if (force) {
        _refCounter = 0;
    } else {
        if (_refCounter <= 0) return;  // nothing to give up
        if (--_refCounter >= 1) return;
    }
    if (_bundleReferences > 0) {
        // All counted references go back in one call, and the zero below keeps a second Release
        // from returning them again.
        AssetBundleManager::Instance()->UnloadAssetBundle(_assetBundlePath, _bundleReferences);
        _bundleReferences = 0;
    }
    // Looked up only after the unload: the handle is weak, so the asset may be gone by then.
    if (engine::Object* asset = _asset.TryGet()) engine::Object::DestroyImmediate(asset);
    _asset.Reset();
}

}  // namespace Tolmar::ABM
