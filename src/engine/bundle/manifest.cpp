/*
 * Converts a bundle's manifest between JSON text and records, in both directions. Reading goes
 * from ParseManifest through ReadAsset, which handles one entry, to a Reader, which checks members
 * as it fetches them and throws on the first problem. Checks that need the whole list, for
 * duplicate assets and for the textures that sprites name, are made in ParseManifest itself.
 * Writing goes through SerializeManifest, which validates nothing and relies on the records being
 * sound.
 */
#include "engine/bundle/manifest.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "engine/bundle/archive_path.h"
#include "engine/bundle/bundle_error.h"
#include "engine/bundle/text_position.h"
#include "engine/core/json_error.h"

namespace engine {
namespace {

using nlohmann::json;

// Reads one object's members and turns every problem into a BundleError that names the bundle and asset.
class Reader {
public:
    // Keeps references to the object and the label, so both must outlive the reader; the asset and
    // position texts are its own. Failing here for a non-object lets the other methods look up
    // members without testing again.
    Reader(const json& object, const std::string& label, std::string asset, std::string where)
        : object_(object), label_(label), asset_(std::move(asset)), where_(std::move(where)) {
        if (!object_.is_object()) Fail("must be a JSON object");
    }

    [[noreturn]] void Fail(const std::string& problem) const {
        throw BundleError(label_, asset_, where_.empty() ? problem : where_ + " " + problem);
    }

    // Null means absent. A member present with the JSON value null is still returned, so an
    // optional member written as null fails its type check instead of taking the default.
    const json* Find(const char* member) const {
        auto it = object_.find(member);
        return it == object_.end() ? nullptr : &*it;
    }
    const json& Require(const char* member) const {
        const json* value = Find(member);
        if (!value) Fail(std::string("lacks the member \"") + member + "\"");
        return *value;
    }

    // The empty string is refused like a wrong type, which lets SerializeManifest take an empty
    // format to mean that the asset has none.
    std::string String(const char* member) const {
        const json& value = Require(member);
        if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
            Fail(std::string("member \"") + member + "\" must be a non-empty string");
        }
        return value.get<std::string>();
    }

    std::string File(const char* member) const {
        std::string path = String(member);
        if (auto problem = ArchivePathProblem(path)) Fail("file '" + path + "' is refused: " + *problem);
        return path;
    }

    // The member name serves only the message. The type is tested first, because get<double> on a
    // string or array throws the library's own exception, which would not name the asset.
    float Number(const json& value, const char* member) const {
        if (!value.is_number() || !std::isfinite(value.get<double>())) {
            Fail(std::string("member \"") + member + "\" must hold finite numbers");
        }
        return value.get<float>();
    }

    bool Boolean(const char* member, bool fallback) const {
        const json* value = Find(member);
        if (!value) return fallback;
        if (!value->is_boolean()) Fail(std::string("member \"") + member + "\" must be true or false");
        return value->get<bool>();
    }

    // The count must match exactly; Sprite relies on it when it indexes the result.
    std::vector<float> Numbers(const char* member, size_t count) const {
        const json& value = Require(member);
        if (!value.is_array() || value.size() != count) {
            Fail(std::string("member \"") + member + "\" must be an array of " + std::to_string(count) + " numbers");
        }
        std::vector<float> out;
        for (const json& item : value) out.push_back(Number(item, member));
        return out;
    }

    // Starts from SpriteRecord's defaults and overwrites only what is present; "rect" alone is
    // required. The caller passes the name, having already read it for its error messages.
    SpriteRecord Sprite(std::string name) const {
        SpriteRecord sprite;
        sprite.name = std::move(name);
        auto rect = Numbers("rect", 4);
        // [2, 2, 64, 32] passes, a width of 0 does not. Whether the rectangle lies within the
        // texture cannot be told here, because the manifest does not hold the texture's size.
        if (rect[0] < 0 || rect[1] < 0 || rect[2] <= 0 || rect[3] <= 0) {
            Fail("member \"rect\" must have a non-negative corner and a positive size");
        }
        sprite.rect = {rect[0], rect[1], rect[2], rect[3]};
        if (Find("pivot")) {
            auto pivot = Numbers("pivot", 2);
            sprite.pivot = {pivot[0], pivot[1]};
        }
        if (const json* ppu = Find("pixelsPerUnit")) {
            sprite.pixelsPerUnit = Number(*ppu, "pixelsPerUnit");
            if (sprite.pixelsPerUnit <= 0) Fail("member \"pixelsPerUnit\" must be positive");
        }
        if (Find("border")) {
            auto border = Numbers("border", 4);
            if (border[0] < 0 || border[1] < 0 || border[2] < 0 || border[3] < 0) {
                Fail("member \"border\" must hold four numbers, 0 or more");
            }
            sprite.border = {border[0], border[1], border[2], border[3]};
        }
        if (const json* outline = Find("outline")) {
            if (!outline->is_array()) Fail("member \"outline\" must be an array of polygons");
            for (const json& polygon : *outline) {
                // Six numbers make three points, and an even count keeps i + 1 in range below. An
                // empty outline array is accepted and gives no polygons.
                if (!polygon.is_array() || polygon.size() < 6 || polygon.size() % 2 != 0) {
                    Fail("member \"outline\" must hold flat point lists x0, y0, x1, y1, ... of three points or more");
                }
                Polygon& points = sprite.outline.emplace_back();
                for (size_t i = 0; i < polygon.size(); i += 2) {
                    points.push_back({Number(polygon[i], "outline"), Number(polygon[i + 1], "outline")});
                }
            }
        }
        return sprite;
    }

private:
    const json& object_;
    const std::string& label_;
    std::string asset_;
    std::string where_;
};

// Shared by textures and atlases. A missing encoding leaves the record's default, but an unknown
// one is an error and does not fall back to it.
void ReadTextureData(const Reader& reader, ManifestAsset& asset) {
    asset.file = reader.File("file");
    if (reader.Find("encoding")) {
        const std::string name = reader.String("encoding");
        if (name == TextureEncodingName(TextureEncoding::Png)) {
            asset.encoding = TextureEncoding::Png;
        } else if (name == TextureEncodingName(TextureEncoding::Lz4Rgba)) {
            asset.encoding = TextureEncoding::Lz4Rgba;
        } else {
            reader.Fail("has the unknown texture encoding \"" + name + "\"");
        }
    }
    asset.opaque = reader.Boolean("opaque", false);
}

// Reads the same object through two readers: the first knows only the position, and once the name
// is read the second reports under it. A first entry without a name is thus called "asset #1".
ManifestAsset ReadAsset(const json& value, size_t index, const std::string& label) {
    // The asset's name is not known before it is read; errors until then say where it stands.
    Reader position(value, label, {}, "asset #" + std::to_string(index + 1));
    ManifestAsset asset;
    asset.name = position.String("name");
    Reader reader(value, label, asset.name, {});
    const std::string typeName = reader.String("type");
    auto type = ParseAssetType(typeName);
    if (!type) reader.Fail("has the unknown type \"" + typeName + "\"");
    asset.type = *type;

    switch (asset.type) {
        case AssetType::Sprite:
            // The name is only required to be non-empty here; the texture may stand later in the
            // list, so ParseManifest looks it up at the end.
            asset.texture = reader.String("texture");
            asset.sprite = reader.Sprite(asset.name);
            break;
        case AssetType::Texture:
            ReadTextureData(reader, asset);
            break;
        case AssetType::SpriteAtlas: {
            ReadTextureData(reader, asset);
            const json& sprites = reader.Require("sprites");
            if (!sprites.is_array()) reader.Fail("member \"sprites\" must be an array");
            std::set<std::string> names;
            for (size_t i = 0; i < sprites.size(); ++i) {
                Reader spritePosition(sprites[i], label, asset.name, "sprite #" + std::to_string(i + 1));
                std::string name = spritePosition.String("name");
                Reader spriteReader(sprites[i], label, asset.name, "sprite '" + name + "'");
                // SpriteAtlas::GetSprite returns the first match, so it could not reach a second
                // sprite of the same name. The set is per atlas: two atlases may each hold a
                // sprite of one name.
                if (!names.insert(name).second) spriteReader.Fail("occurs twice in the atlas");
                asset.sprites.push_back(spriteReader.Sprite(std::move(name)));
            }
            break;
        }
        case AssetType::AudioClip:
            asset.file = reader.File("file");
            asset.format = reader.String("format");
            if (asset.format != "wav" && asset.format != "ogg")
                reader.Fail("has the unknown audio format \"" + asset.format + "\"");
            break;
        case AssetType::Font:
            asset.file = reader.File("file");
            asset.format = reader.String("format");
            if (asset.format != "ttf" && asset.format != "otf")
                reader.Fail("has the unknown font format \"" + asset.format + "\"");
            break;
        // The remaining types need a file and nothing more.
        default:
            asset.file = reader.File("file");
            break;
    }
    return asset;
}

using ordered = nlohmann::ordered_json;

// Writes 100 rather than 100.0, while 0.5 stays a fraction. The 1e9 limit keeps the cast well
// inside int64_t.
ordered Number(float value) {
    if (std::nearbyint(value) == value && std::fabs(value) < 1e9f) return static_cast<int64_t>(value);
    return value;
}

void AddSprite(ordered& out, const SpriteRecord& sprite) {
    out["rect"] = {Number(sprite.rect.x), Number(sprite.rect.y), Number(sprite.rect.width), Number(sprite.rect.height)};
    out["pivot"] = {Number(sprite.pivot.x), Number(sprite.pivot.y)};
    out["pixelsPerUnit"] = Number(sprite.pixelsPerUnit);
    // Starts as an array because a default value is JSON null, which Reader::Sprite refuses for an
    // outline; a sprite without polygons is written as [].
    ordered outline = ordered::array();
    for (const Polygon& polygon : sprite.outline) {
        ordered points = ordered::array();
        for (Vector2 point : polygon) {
            points.push_back(Number(point.x));
            points.push_back(Number(point.y));
        }
        outline.push_back(std::move(points));
    }
    out["outline"] = std::move(outline);
    if (sprite.border != SpriteBorder{}) {
        const SpriteBorder& b = sprite.border;
        // This order must match the one in which Reader::Sprite fills the border.
        out["border"] = {Number(b.left), Number(b.bottom), Number(b.right), Number(b.top)};
    }
}

}  // namespace

Manifest ParseManifest(std::string_view text, const std::string& label) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& error) {
        // Bad syntax and numbers past a double ("1e400") alike.
        const size_t line = JsonErrorLine(text, error);
        throw BundleError(
            label, {},
            std::string(kManifestEntryName) + " is not JSON (line " + std::to_string(line) + "): " + error.what());
    }
    Reader reader(root, label, {}, std::string(kManifestEntryName));
    const json& format = reader.Require("format");
    if (!format.is_number_integer()) reader.Fail("member \"format\" must be an integer");
    // Tested before the other members, so that a manifest of a newer format is reported as such
    // and not as lacking something.
    if (format.get<int64_t>() > kManifestFormat || format.get<int64_t>() < 1) {
        reader.Fail("has format " + std::to_string(format.get<int64_t>()) + "; this engine reads format " +
                    std::to_string(kManifestFormat));
    }

    Manifest manifest;
    manifest.bundle = reader.String("bundle");
    const json& assets = reader.Require("assets");
    if (!assets.is_array()) reader.Fail("member \"assets\" must be an array");
    std::set<std::pair<AssetType, std::string>> seen;
    for (size_t i = 0; i < assets.size(); ++i) {
        ManifestAsset asset = ReadAsset(assets[i], i, label);
        // The key is type and name together: a texture "Bg" and a sprite "Bg" both fit, a second
        // texture "Bg" is refused.
        if (!seen.emplace(asset.type, asset.name).second) {
            throw BundleError(label, asset.name, "occurs twice as " + std::string(AssetTypeName(asset.type)));
        }
        manifest.assets.push_back(std::move(asset));
    }
    // Runs once all assets are known, so their order does not matter. Only texture assets count;
    // an atlas of that name does not satisfy a sprite.
    for (const ManifestAsset& asset : manifest.assets) {
        if (asset.type == AssetType::Sprite && !seen.count({AssetType::Texture, asset.texture})) {
            throw BundleError(label, asset.name, "names the texture '" + asset.texture + "', which the bundle lacks");
        }
    }
    return manifest;
}

// Members come out in the order they are added here, because ordered_json keeps it. dump writes
// compact text without line breaks and throws on strings that are not valid UTF-8.
std::string SerializeManifest(const Manifest& manifest) {
    ordered root;
    root["format"] = kManifestFormat;
    root["bundle"] = manifest.bundle;
    ordered assets = ordered::array();
    for (const ManifestAsset& asset : manifest.assets) {
        ordered out;
        out["name"] = asset.name;
        out["type"] = AssetTypeName(asset.type);
        if (asset.type == AssetType::Sprite) {
            out["texture"] = asset.texture;
            // The record's own name is not written; asset.name stands for both, and ReadAsset
            // copies it back into the record.
            AddSprite(out, asset.sprite);
        } else {
            out["file"] = asset.file;
        }
        if (!asset.format.empty()) out["format"] = asset.format;
        if (asset.type == AssetType::Texture || asset.type == AssetType::SpriteAtlas) {
            out["encoding"] = TextureEncodingName(asset.encoding);
            if (asset.opaque) out["opaque"] = true;
        }
        if (asset.type == AssetType::SpriteAtlas) {
            ordered sprites = ordered::array();
            for (const SpriteRecord& sprite : asset.sprites) {
                ordered record;
                record["name"] = sprite.name;
                AddSprite(record, sprite);
                sprites.push_back(std::move(record));
            }
            out["sprites"] = std::move(sprites);
        }
        assets.push_back(std::move(out));
    }
    root["assets"] = std::move(assets);
    return root.dump();
}

}  // namespace engine
