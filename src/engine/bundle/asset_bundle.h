#pragma once
// AssetBundle: an open content bundle, a zip archive holding manifest.json (manifest.h) and the asset files.
//
//   auto bundle = engine::AssetBundle::LoadFromFile(path);              // or LoadFromMemory(bytes)
//   auto title  = bundle->LoadAsset<engine::TextAsset>("Title");        // null when there is no such asset
//   auto parts  = bundle->LoadAssetWithSubAssets("Items");              // the atlas, then its sprites
//   auto icons  = bundle->LoadAllAssets<engine::Sprite>();              // atlas sprites included
//   auto bg     = co_await bundle->LoadAssetAsync("Bg", engine::AssetType::Texture);  // decoded off-thread
//   bundle->Unload(false);                                              // objects live on while held
//
// The bundle owns what was loaded from it: loading the same asset again gives the same object, and
// Unload(true) destroys every object it loaded (their memory goes at once). Unload(false) only closes the
// archive; the objects stay alive as long as someone holds their shared_ptr. Either way the bundle object is
// destroyed, so Ptr<AssetBundle> handles read as null.
//
// An enciphered bundle is deciphered before it is opened: LoadFromMemory takes deciphered bytes, and
// LoadFromFile(path, decipher) reads the file and runs the caller's decipher function (the cipher and its
// framing belong to the caller, who knows the password).
//
// Errors: opening refuses a file that is not a sound archive, entry names or manifest paths that would leave
// the archive, a manifest that is not JSON or lacks members, and files the manifest names but the archive
// lacks; loading refuses data that does not decode. All are BundleError naming the bundle and the asset.
//
// Threads: an AssetBundle is used from the main thread. The asynchronous forms read the archive there and
// decode images (or read and open the whole file) on a background thread, then complete on the main thread
// through MainThread::Post, so their tasks finish in a later frame.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle/asset_type.h"
#include "engine/bundle/assets.h"
#include "engine/bundle/bundle_error.h"
#include "engine/bundle/manifest.h"
#include "engine/bundle/sprite.h"
#include "engine/bundle/texture.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/platform/bytes.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"

namespace engine {

class ZipReader;

template <class T>
struct AssetTypeFor;
template <>
struct AssetTypeFor<Object> {
    static constexpr AssetType value = AssetType::Any;
};
template <>
struct AssetTypeFor<TextAsset> {
    static constexpr AssetType value = AssetType::Text;
};
template <>
struct AssetTypeFor<Texture> {
    static constexpr AssetType value = AssetType::Texture;
};
template <>
struct AssetTypeFor<Sprite> {
    static constexpr AssetType value = AssetType::Sprite;
};
template <>
struct AssetTypeFor<SpriteAtlas> {
    static constexpr AssetType value = AssetType::SpriteAtlas;
};
template <>
struct AssetTypeFor<AudioClipData> {
    static constexpr AssetType value = AssetType::AudioClip;
};
template <>
struct AssetTypeFor<Template> {
    static constexpr AssetType value = AssetType::Template;
};
template <>
struct AssetTypeFor<FontAsset> {
    static constexpr AssetType value = AssetType::Font;
};

class AssetBundle : public Object {
public:
    // Turns the bytes of an enciphered bundle file into the archive's bytes; none when they do not decipher.
    using Decipher = std::function<std::optional<platform::Bytes>(platform::Bytes enciphered)>;
    using ObjectList = std::vector<std::shared_ptr<Object>>;

    // ---- opening (BundleError on failure) ----
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& path);
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& path, const Decipher& decipher);
    // `label` names the bundle in errors until its manifest gives the name.
    static std::shared_ptr<AssetBundle> LoadFromMemory(platform::Bytes bytes, std::string label = "<memory>");
    // The same, read, deciphered and opened on a background thread; the task faults with BundleError.
    static Task<std::shared_ptr<AssetBundle>> LoadFromFileAsync(std::filesystem::path path, Decipher decipher = {});
    static Task<std::shared_ptr<AssetBundle>> LoadFromMemoryAsync(platform::Bytes bytes,
                                                                  std::string label = "<memory>");

    ~AssetBundle() override;

    // The bundle's name from its manifest ("ui/main"); Name() is the same.
    const std::string& BundleName() const { return Name(); }
    const Manifest& GetManifest() const { return manifest_; }
    bool IsOpen() const { return zip_ != nullptr; }
    // The distinct asset names, in manifest order (atlas sprites are sub-assets and not listed).
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(std::string_view name) const;

    // ---- synchronous loads (BundleError for data that does not decode or a closed bundle) ----
    // The first asset of that name and type, or null. A texture load also finds an atlas's texture by the
    // atlas's name.
    std::shared_ptr<Object> LoadAsset(std::string_view name, AssetType type = AssetType::Any);
    // The asset, then its sub-assets: an atlas's sprites, or the sprites cut from a texture. Empty when missing.
    ObjectList LoadAssetWithSubAssets(std::string_view name, AssetType type = AssetType::Any);
    // Every asset of the type in manifest order; sprites include atlas sprites, textures include atlas textures.
    ObjectList LoadAllAssets(AssetType type = AssetType::Any);

    template <class T>
    std::shared_ptr<T> LoadAsset(std::string_view name) {
        return std::dynamic_pointer_cast<T>(LoadAsset(name, AssetTypeFor<T>::value));
    }
    template <class T>
    std::vector<std::shared_ptr<T>> LoadAllAssets() {
        return Only<T>(LoadAllAssets(AssetTypeFor<T>::value));
    }

    // ---- asynchronous loads: image decoding runs on a background thread ----
    // Cancelling the token ends the wait with OperationCanceled (the decode still finishes and is kept).
    // A load still decoding when the bundle is unloaded ends as cancelled.
    Task<std::shared_ptr<Object>> LoadAssetAsync(std::string name, AssetType type = AssetType::Any,
                                                 CancellationToken token = {});
    Task<ObjectList> LoadAssetWithSubAssetsAsync(std::string name, AssetType type = AssetType::Any,
                                                 CancellationToken token = {});
    Task<ObjectList> LoadAllAssetsAsync(AssetType type = AssetType::Any, CancellationToken token = {});

    // Closes the archive; with `unloadAllLoadedObjects` also destroys every object loaded from it. Destroys
    // the bundle object. A second call does nothing.
    void Unload(bool unloadAllLoadedObjects);

    template <class T>
    static std::vector<std::shared_ptr<T>> Only(const ObjectList& objects) {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& object : objects) {
            if (auto typed = std::dynamic_pointer_cast<T>(object)) out.push_back(std::move(typed));
        }
        return out;
    }

private:
    struct PendingDecode;

    AssetBundle(std::unique_ptr<ZipReader> zip, Manifest manifest);
    static std::shared_ptr<AssetBundle> Open(std::unique_ptr<ZipReader> zip, const std::string& label);

    void RequireOpen() const;
    std::optional<size_t> Find(std::string_view name, AssetType type) const;
    // The entry whose PNG an asset needs decoded (itself, or a sprite's texture), if it is not loaded yet.
    std::optional<size_t> UndecodedImageOf(size_t index) const;
    std::shared_ptr<Object> LoadIndex(size_t index);
    std::shared_ptr<Object> Cached(size_t index) const;
    // Makes the texture or atlas object of `index` from its decoded image.
    std::shared_ptr<Object> Install(size_t index, DecodedImage image);
    DecodedImage Decode(size_t index, const platform::Bytes& data) const;
    // The error of an image that does not decode, naming the bundle, the asset and its file.
    BundleError DecodeError(size_t index, const std::string& why) const;
    Task<> DecodeInBackground(std::vector<size_t> indices, CancellationToken token);
    std::vector<size_t> Matching(AssetType type) const;
    ObjectList Expand(size_t index, const std::shared_ptr<Object>& object, AssetType type) const;

    std::unique_ptr<ZipReader> zip_;
    Manifest manifest_;
    std::vector<std::shared_ptr<Object>> loaded_;  // by manifest index
    std::map<size_t, std::shared_ptr<PendingDecode>> pending_;
};

}  // namespace engine
