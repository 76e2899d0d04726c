#pragma once
// A shared handle on one asset, written as a content path in tables and scene descriptions: the bundle
// name, "/" and the asset name, or a path ending in "*" for an asset in a bundle named after its whole path
// ("fx/Sparkle*" is the asset "Sparkle" in the bundle "fx/Sparkle"). One handle per distinct text, for the
// whole process.
//
//   auto ref = AssetRef::Parse("ui/fx/Sparkle");
//   auto effect = co_await ref->LoadAsync<engine::Template>();   // counts one load
//   ref->Release(false);                                          // the last release gives the bundle back
//
// The handle holds the asset weakly (its bundle owns it) and counts the bundle references its loads took,
// so its last release gives back exactly those, never a reference it did not take.

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "content/asset_bundle_manager.h"
#include "engine/bundle/asset_bundle.h"
#include "engine/core/object.h"
#include "engine/task/task.h"

namespace Tolmar::ABM {

class AssetRef {
public:
    // The shared handle for the text; none for blank text or text without "/".
    static std::shared_ptr<AssetRef> Parse(const std::string& content);
    // Release(true) on every handle.
    static void ReleaseAll();

    const std::string& AssetBundlePath() const { return _assetBundlePath; }
    void SetAssetBundlePath(std::string value) { _assetBundlePath = std::move(value); }
    const std::string& AssetName() const { return _assetName; }
    void SetAssetName(std::string value) { _assetName = std::move(value); }
    // Loads not yet released.
    int32_t RefCounter() const { return _refCounter; }
    void SetRefCounter(int32_t value) { _refCounter = value; }
    // Bundle references the handle's loads took and have not been given back.
    int32_t BundleReferences() const { return _bundleReferences; }

    // Counts one load (whatever its outcome). A held asset of another type is an error: none.
    template <class T>
    engine::Task<std::shared_ptr<T>> LoadAsync(engine::CancellationToken cancellationToken = {}) {
        ++_refCounter;
        if (auto held = _asset.Lock()) {
            if (auto typed = std::dynamic_pointer_cast<T>(held)) co_return typed;
            LogTypeError(typeid(T));
            co_return nullptr;
        }
        bool retained = false;
        auto loaded = co_await AssetBundleManager::Instance()->LoadAssetCountedAsync(
            _assetBundlePath, _assetName, engine::AssetTypeFor<T>::value, std::move(cancellationToken), retained);
        if (retained) ++_bundleReferences;
        auto typed = std::dynamic_pointer_cast<T>(loaded);
        if (typed) _asset = engine::Ptr<engine::Object>(loaded);
        co_return typed;
    }

    // The same, synchronously, from a bundle that is open already.
    template <class T>
    std::shared_ptr<T> Load() {
        ++_refCounter;
        if (auto held = _asset.Lock()) {
            if (auto typed = std::dynamic_pointer_cast<T>(held)) return typed;
            LogTypeError(typeid(T));
            return nullptr;
        }
        auto loaded = AssetBundleManager::Instance()->LoadFromCachedAssetBundle(_assetBundlePath, _assetName,
                                                                                engine::AssetTypeFor<T>::value);
        auto typed = std::dynamic_pointer_cast<T>(loaded);
        if (typed) HoldLoadedFromCache(loaded);
        return typed;
    }
    // With a runtime type: a held asset must be of exactly that type, not a derived one.
    std::shared_ptr<engine::Object> Load(const std::type_info& type);

    // Gives up one load (or, forced, all of them); the last one gives the bundle references back and
    // unloads the held asset.
    void Release(bool force);

private:
    static inline std::unordered_map<std::string, std::shared_ptr<AssetRef>> Cache;
    static void ForgetOnReset();

    void LogTypeError(const std::type_info& type) const;
    // A synchronous load takes no bundle reference by itself; the handle takes one, so its release balances.
    void HoldLoadedFromCache(const std::shared_ptr<engine::Object>& asset);

    std::string _assetBundlePath;
    std::string _assetName;
    int32_t _refCounter = 0;
    int32_t _bundleReferences = 0;
    engine::Ptr<engine::Object> _asset;
};

}  // namespace Tolmar::ABM
