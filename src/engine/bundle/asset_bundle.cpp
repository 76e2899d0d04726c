/*
 * Opens a bundle archive, reads its manifest and turns entries into engine objects on request. The
 * manifest's order is the key to everything: an index into its assets is also the index of the
 * object's slot in loaded_. Public loads find indices by name or type and pass them to LoadIndex,
 * which reuses a live object or builds one and stores it. Images go through Decode and then
 * Install, and a sprite loads its texture first. Unload closes the archive and empties the slots,
 * after which loads throw.
 */
#include "engine/bundle/asset_bundle.h"

#include <fstream>
#include <set>

#include "engine/bundle/bundle_error.h"
#include "engine/bundle/zip_reader.h"
#include "engine/core/field_context.h"

namespace engine {

// One empty slot per manifest entry, counted from the member because the parameter has already
// been moved from.
AssetBundle::AssetBundle(std::unique_ptr<ZipReader> zip, Manifest manifest)
    : zip_(std::move(zip)), manifest_(std::move(manifest)), loaded_(manifest_.assets.size()) {
    SetName(manifest_.bundle);
}

// Defined here, where ZipReader is a complete type, as the unique_ptr needs to delete it.
AssetBundle::~AssetBundle() = default;

// The common end of the ways to load a bundle. Errors carry the label until the manifest has been
// parsed and its bundle name takes over. Files named by the manifest are looked up now, so a
// missing one fails the opening and not some later load.
std::shared_ptr<AssetBundle> AssetBundle::Open(std::unique_ptr<ZipReader> zip, const std::string& label) {
    const std::string manifestName(kManifestEntryName);
    if (!zip->Has(manifestName)) throw BundleError(label, {}, "the archive lacks " + manifestName);
    const platform::Bytes text = zip->Read(manifestName, {});
    Manifest manifest = ParseManifest(platform::ToString(text), label);
    zip->SetLabel(manifest.bundle);
    for (const ManifestAsset& asset : manifest.assets) {
        if (!asset.file.empty() && !zip->Has(asset.file)) {
            throw BundleError(manifest.bundle, asset.name, "file '" + asset.file + "' is not in the archive");
        }
    }
    return std::shared_ptr<AssetBundle>(new AssetBundle(std::move(zip), std::move(manifest)));
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& path) {
    return Open(ZipReader::OpenFile(path, path.string()), path.string());
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& path, const Decipher& decipher) {
    const std::string label = path.string();
    // Opened at its end so that tellg gives the size for the buffer; the read then starts again
    // from 0.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw BundleError(label, {}, "cannot open the file");
    platform::Bytes bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        throw BundleError(label, {}, "cannot read the file");
    }
    // An empty result from the decipher function means failure. Otherwise the plain bytes are
    // opened from memory and are not written to disk here.
    std::optional<platform::Bytes> plain = decipher(std::move(bytes));
    if (!plain)
        throw BundleError(label, {}, "the file does not decipher (wrong password, or not an enciphered bundle)");
    return LoadFromMemory(std::move(*plain), label);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(platform::Bytes bytes, std::string label) {
    auto data = std::make_shared<const platform::Bytes>(std::move(bytes));
    return Open(ZipReader::OpenMemory(std::move(data), label), label);
}

void AssetBundle::RequireOpen() const {
    if (!zip_) throw BundleError(Name(), {}, "the bundle is unloaded");
}

// A name can stand in the manifest more than once, under different types; it is listed once, at
// its first place. The views in the set point into manifest_, which does not change here. Only the
// manifest is read, so the bundle need not be open.
std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    std::set<std::string_view> seen;
    for (const ManifestAsset& asset : manifest_.assets) {
        if (seen.insert(asset.name).second) names.push_back(asset.name);
    }
    return names;
}

bool AssetBundle::Contains(std::string_view name) const {
    for (const ManifestAsset& asset : manifest_.assets) {
        if (asset.name == name) return true;
    }
    return false;
}

// The first entry in manifest order that fits both name and type wins. A texture request that
// finds none tries again for an atlas of that name, so a plain texture is preferred even when
// listed later. The second call asks for another type, which ends the recursion.
std::optional<size_t> AssetBundle::Find(std::string_view name, AssetType type) const {
    for (size_t i = 0; i < manifest_.assets.size(); ++i) {
        const ManifestAsset& asset = manifest_.assets[i];
        if (asset.name == name && AssetTypeMatches(type, asset.type)) return i;
    }
    if (type == AssetType::Texture) return Find(name, AssetType::SpriteAtlas);
    return std::nullopt;
}

// Returns the stored object only while it is usable; null tells the caller to build it again. The
// index must be valid and the bundle open, since Unload empties loaded_.
std::shared_ptr<Object> AssetBundle::Cached(size_t index) const {
    const std::shared_ptr<Object>& object = loaded_[index];
    if (!object || object->IsDestroyed()) return nullptr;
    // A sprite or atlas whose texture was destroyed on its own is made again with a fresh texture.
    if (auto* sprite = dynamic_cast<Sprite*>(object.get()); sprite && sprite->GetTexture()->IsDestroyed())
        return nullptr;
    if (auto* atlas = dynamic_cast<SpriteAtlas*>(object.get()); atlas && atlas->GetTexture()->IsDestroyed())
        return nullptr;
    return object;
}

// Tells which entry's image has to be decoded before this asset can be made: its own for a texture
// or atlas, the texture's for a sprite. None means the asset is cached, is not an image, or is a
// sprite whose texture is already loaded.
std::optional<size_t> AssetBundle::UndecodedImageOf(size_t index) const {
    const ManifestAsset& asset = manifest_.assets[index];
    if (Cached(index)) return std::nullopt;
    if (asset.type == AssetType::Texture || asset.type == AssetType::SpriteAtlas) return index;
    if (asset.type == AssetType::Sprite) {
        auto texture = Find(asset.texture, AssetType::Texture);
        if (texture && !Cached(*texture)) return texture;
    }
    return std::nullopt;
}

namespace {

std::string DecodeFailure(const ManifestAsset& asset, const std::string& why) {
    const std::string what = asset.encoding == TextureEncoding::Png ? "the PNG '" : "the texture '";
    return what + asset.file + "' does not decode: " + why;
}

// Whatever standard exception the decoder throws leaves as a BundleError naming the bundle, asset
// and file.
DecodedImage DecodeFor(const std::string& bundle, const ManifestAsset& asset, const platform::Bytes& data) {
    try {
        return DecodeTexture(data, asset.encoding);
    } catch (const std::exception& error) {
        throw BundleError(bundle, asset.name, DecodeFailure(asset, error.what()));
    }
}

// A rect may end exactly on the texture's edge. In a texture 64 wide, x 48 with width 16 reaches
// 64 and passes, while width 17 reaches 65 and throws.
void CheckInside(const std::string& bundle, const std::string& asset, const SpriteRecord& sprite,
                 const Texture& texture) {
    const Rect& r = sprite.rect;
    if (r.xMax() > static_cast<float>(texture.Width()) || r.yMax() > static_cast<float>(texture.Height())) {
        throw BundleError(bundle, asset,
                          "sprite '" + sprite.name + "' lies outside its " + std::to_string(texture.Width()) + "x" +
                              std::to_string(texture.Height()) + " texture");
    }
}

std::shared_ptr<Sprite> MakeSprite(const std::string& bundle, const std::string& asset, const SpriteRecord& record,
                                   const std::shared_ptr<Texture>& texture) {
    CheckInside(bundle, asset, record, *texture);
    auto sprite = std::make_shared<Sprite>(texture, record.rect, record.pivot, record.pixelsPerUnit, record.outline);
    sprite->SetName(record.name);
    sprite->SetBorder(record.border);
    return sprite;
}

}  // namespace

BundleError AssetBundle::DecodeError(size_t index, const std::string& why) const {
    return BundleError(Name(), manifest_.assets[index].name, DecodeFailure(manifest_.assets[index], why));
}

// Works on bytes already read and leaves the bundle unchanged; Install is the step that stores a
// result.
DecodedImage AssetBundle::Decode(size_t index, const platform::Bytes& data) const {
    return DecodeFor(Name(), manifest_.assets[index], data);
}

// Turns a decoded image into the entry's object and stores it. For an atlas the slot holds the
// atlas, which shares the texture with its sprites. The slot is written last, so a sprite outside
// the texture throws without leaving a half-made atlas in the cache.
std::shared_ptr<Object> AssetBundle::Install(size_t index, DecodedImage image) {
    const ManifestAsset& asset = manifest_.assets[index];
    auto texture = std::make_shared<Texture>(image.width, image.height, std::move(image.rgba));
    texture->SetName(asset.name);
    texture->SetOpaque(asset.opaque);
    texture->SetReadable(false);
    NotifyTextureLoaded(*texture);
    std::shared_ptr<Object> object = texture;
    if (asset.type == AssetType::SpriteAtlas) {
        std::vector<std::shared_ptr<Sprite>> sprites;
        sprites.reserve(asset.sprites.size());
        for (const SpriteRecord& record : asset.sprites)
            sprites.push_back(MakeSprite(Name(), asset.name, record, texture));
        object = std::make_shared<SpriteAtlas>(texture, std::move(sprites));
        object->SetName(asset.name);
    }
    loaded_[index] = object;
    return object;
}

// Gives the live object for an entry, or builds it from the archive. Texture and atlas return
// straight from Install, which names and stores them; the other types leave the switch and are
// named and stored at the end.
std::shared_ptr<Object> AssetBundle::LoadIndex(size_t index) {
    if (auto cached = Cached(index)) return cached;
    const ManifestAsset& asset = manifest_.assets[index];
    std::shared_ptr<Object> object;
    switch (asset.type) {
        case AssetType::Texture:
        case AssetType::SpriteAtlas:
            return Install(index, Decode(index, zip_->Read(asset.file, asset.name)));
        // The texture comes through its own slot, so sprites that name the same one share it, and
        // it is decoded only if it is not cached.
        case AssetType::Sprite: {
            // The manifest reader made sure the texture exists.
            auto texture = std::static_pointer_cast<Texture>(LoadIndex(*Find(asset.texture, AssetType::Texture)));
            object = MakeSprite(Name(), asset.name, asset.sprite, texture);
            break;
        }
        case AssetType::Text:
            object = std::make_shared<TextAsset>(zip_->Read(asset.file, asset.name));
            break;
        case AssetType::AudioClip: {
            // Any format other than "wav" is taken as Ogg; the signature check below then compares
            // the bytes with that choice.
            const AudioFormat format = asset.format == "wav" ? AudioFormat::Wav : AudioFormat::Ogg;
            platform::Bytes bytes = zip_->Read(asset.file, asset.name);
            if (auto problem = AudioSignatureProblem(bytes, format); !problem.empty()) {
                throw BundleError(Name(), asset.name, "file '" + asset.file + "': " + problem);
            }
            object = std::make_shared<AudioClipData>(std::move(bytes), format);
            break;
        }
        case AssetType::Font: {
            const FontFormat format = asset.format == "ttf" ? FontFormat::TrueType : FontFormat::OpenType;
            platform::Bytes bytes = zip_->Read(asset.file, asset.name);
            if (auto problem = FontSignatureProblem(bytes, format); !problem.empty()) {
                throw BundleError(Name(), asset.name, "file '" + asset.file + "': " + problem);
            }
            object = std::make_shared<FontAsset>(std::move(bytes), format);
            break;
        }
        // A template error is rethrown with the asset and file it came from; other exceptions pass
        // through unchanged.
        case AssetType::Template: {
            const platform::Bytes bytes = zip_->Read(asset.file, asset.name);
            try {
                object = std::make_shared<Template>(platform::ToString(bytes), Name() + "/" + asset.name);
            } catch (const TemplateError& error) {
                throw BundleError(Name(), asset.name, "file '" + asset.file + "' is not a template: " + error.what());
            }
            break;
        }
        case AssetType::Any:
            break;
    }
    // Reached only when building succeeded. After an exception the slot keeps its old state, and
    // the next load tries again.
    object->SetName(asset.name);
    loaded_[index] = object;
    return object;
}

// An unknown name gives null, whereas an unloaded bundle or bad data throws.
std::shared_ptr<Object> AssetBundle::LoadAsset(std::string_view name, AssetType type) {
    RequireOpen();
    auto index = Find(name, type);
    if (!index) return nullptr;
    std::shared_ptr<Object> object = LoadIndex(*index);
    // Find may answer a texture request with an atlas. The cached object is then the atlas, so its
    // texture is handed out instead.
    if (type == AssetType::Texture && manifest_.assets[*index].type == AssetType::SpriteAtlas) {
        return std::static_pointer_cast<SpriteAtlas>(object)->GetTexture();
    }
    return object;
}

// The asset itself comes first, in the form LoadAsset gives it, followed by its sprites. An atlas
// asked for as a texture therefore yields the texture and then the sprites.
AssetBundle::ObjectList AssetBundle::LoadAssetWithSubAssets(std::string_view name, AssetType type) {
    RequireOpen();
    auto index = Find(name, type);
    if (!index) return {};
    const ManifestAsset& asset = manifest_.assets[*index];
    ObjectList objects{LoadAsset(name, type)};
    if (asset.type == AssetType::SpriteAtlas) {
        // LoadIndex finds the atlas in its slot, and that slot keeps it alive during the loop
        // after the temporary pointer is gone.
        for (const auto& sprite : std::static_pointer_cast<SpriteAtlas>(LoadIndex(*index))->Sprites())
            objects.push_back(sprite);
    } else if (asset.type == AssetType::Texture) {
        // Separate sprites refer to their texture by name, so the whole manifest is searched for
        // them.
        for (size_t i = 0; i < manifest_.assets.size(); ++i) {
            const ManifestAsset& other = manifest_.assets[i];
            if (other.type == AssetType::Sprite && other.texture == asset.name) objects.push_back(LoadIndex(i));
        }
    }
    return objects;
}

// An atlas is also picked for sprite and texture requests, because it contains both; Expand then
// takes out the parts asked for.
std::vector<size_t> AssetBundle::Matching(AssetType type) const {
    std::vector<size_t> indices;
    for (size_t i = 0; i < manifest_.assets.size(); ++i) {
        const AssetType own = manifest_.assets[i].type;
        const bool atlasPart =
            own == AssetType::SpriteAtlas && (type == AssetType::Sprite || type == AssetType::Texture);
        if (AssetTypeMatches(type, own) || atlasPart) indices.push_back(i);
    }
    return indices;
}

// Entries other than atlases pass through as they are. An atlas with 3 sprites gives 5 objects for
// Any (atlas, texture, sprites), 3 for Sprite, 1 for Texture and 1 for SpriteAtlas.
AssetBundle::ObjectList AssetBundle::Expand(size_t index, const std::shared_ptr<Object>& object, AssetType type) const {
    if (manifest_.assets[index].type != AssetType::SpriteAtlas || type == AssetType::SpriteAtlas) return {object};
    const auto& atlas = static_cast<const SpriteAtlas&>(*object);
    ObjectList objects;
    if (type == AssetType::Any) objects.push_back(object);
    if (type != AssetType::Sprite) objects.push_back(atlas.GetTexture());
    if (type != AssetType::Texture) objects.insert(objects.end(), atlas.Sprites().begin(), atlas.Sprites().end());
    return objects;
}

// Results follow manifest order. If one asset throws, no list is returned, but the assets loaded
// before it stay cached.
AssetBundle::ObjectList AssetBundle::LoadAllAssets(AssetType type) {
    RequireOpen();
    ObjectList objects;
    for (size_t index : Matching(type)) {
        ObjectList part = Expand(index, LoadIndex(index), type);
        objects.insert(objects.end(), part.begin(), part.end());
    }
    return objects;
}

// Closes the bundle and destroys it as an object. Without the flag, loaded objects only lose the
// bundle's reference and live on while something else holds them. With it, they are destroyed even
// if still held. A second call finds no archive and returns.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (!zip_) return;
    // Loads still decoding end as cancelled, once the bundle is in its final state.
    auto pending = std::move(pending_);
    // A moved-from container need not be empty, so it is cleared explicitly.
    pending_.clear();
    zip_.reset();
    // Taking the slots into a local leaves the bundle's own cache empty before any object is
    // destroyed.
    auto loaded = std::move(loaded_);
    loaded_.clear();
    if (unloadAllLoadedObjects) {
        for (const auto& object : loaded) {
            if (!object) continue;
            // An atlas's texture and sprites have no slots of their own, so they are reached
            // through the atlas and destroyed before it.
            if (auto* atlas = dynamic_cast<SpriteAtlas*>(object.get())) {
                for (const auto& sprite : atlas->Sprites()) DestroyImmediate(sprite.get());
                DestroyImmediate(atlas->GetTexture().get());
            }
            DestroyImmediate(object.get());
        }
    }
    DestroyImmediate(this);
    // The local lists are released in this order, objects first and pending loads last, after the
    // bundle itself has been destroyed.
    loaded.clear();
    pending.clear();
}

}  // namespace engine
