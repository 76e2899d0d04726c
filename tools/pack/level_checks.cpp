/*
 * Turns broken rules in scene descriptions and the level table into diagnostics that carry the
 * file and, where known, the line. CheckSceneDescriptions gives a description its own
 * DescriptionCheck, which parses it, resolves its background and atlas, places the sprites in
 * world space and measures bounds and visibility on sampled outline points. AtlasShapes decodes
 * sprites on demand and owns the shapes the placed sprites point to, so it has to outlive them.
 * CheckLevelTable goes row by row, parsing the named description again to look up target ids.
 * Resolving references also records bundle dependencies in the shared ContentModel.
 */
#include "pack/level_checks.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>

#include "config/csv_text.h"
#include "config/level_config_table.h"
#include "content/asset_ref.h"
#include "gameplay/level_scene_config.h"
#include "pack/config_checks.h"
#include "pack/image.h"
#include "pack/image_size.h"
#include "pack/outline.h"

namespace pack {
namespace fs = std::filesystem;

namespace {

using App::GamePlay::LevelSceneConfig;

constexpr const char* kLevelTableName = "LevelConfig";
// Alpha from which a pixel of an occluder hides what is under it; fainter pixels (shadows) do not.
constexpr int kHidingAlpha = 128;
// Spacing, in sprite pixels, of the points sampled along a target's outline.
constexpr float kSampleSpacing = 2.f;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Opened in binary mode so that image bytes arrive without newline translation. None means the
// file could not be opened; an empty file gives an empty buffer.
std::optional<engine::platform::Bytes> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return engine::platform::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Splits a content path as the game does: at the last "/", which must come after the first character.
bool SplitContentPath(const std::string& path, std::string& bundle, std::string& asset) {
    const size_t slash = path.rfind('/');
    // "a/b/c" gives bundle "a/b" and asset "c", while "c" and "/c" are refused because the bundle
    // would be missing or empty. "a/" passes with an empty asset name, which is left to the
    // caller's lookup.
    if (slash == std::string::npos || slash == 0) return false;
    bundle = path.substr(0, slash);
    asset = path.substr(slash + 1);
    return true;
}

// A sprite as the game will show it: its size, pivot and scale, and (for atlas sprites) its pixels.
struct SpriteShape {
    // Width and height stay 0 when the image could not be read or decoded.
    int width = 0;
    int height = 0;
    engine::Vector2 pivot;
    float pixelsPerUnit = 100;
    std::optional<Image> image;
    std::vector<Polygon> outline;  // pixels from the top-left, y down

    // Flips y and moves the origin from the top-left corner to the pivot. For a 200 by 100 sprite
    // with pivot (0.5, 0.5) and 100 pixels per unit, pixel (0, 0) becomes local (-1, 0.5).
    engine::Vector2 PixelToLocal(engine::Vector2 pixel) const {
        return {(pixel.x - pivot.x * width) / pixelsPerUnit, ((1 - pivot.y) * height - pixel.y) / pixelsPerUnit};
    }
    // Exact inverse of PixelToLocal, so a change to one needs the same change in the other: local
    // (-1, 0.5) in that example leads back to pixel (0, 0).
    engine::Vector2 LocalToPixel(engine::Vector2 local) const {
        return {local.x * pixelsPerUnit + pivot.x * width, (1 - pivot.y) * height - local.y * pixelsPerUnit};
    }
    bool Hides(engine::Vector2 local) const {
        const engine::Vector2 pixel = LocalToPixel(local);
        // Floor rather than a plain cast, which rounds towards zero: -0.3 would become column 0
        // and count as inside the sprite, whereas floor gives -1 and the range test rejects it.
        const int x = static_cast<int>(std::floor(pixel.x));
        const int y = static_cast<int>(std::floor(pixel.y));
        // A point beyond the image, or a sprite without pixels, hides nothing. This also keeps
        // Alpha within the image's bounds.
        if (!image || x < 0 || y < 0 || x >= image->width || y >= image->height) return false;
        return image->Alpha(x, y) >= kHidingAlpha;
    }
    // Points along the outline, in local units; the rectangle's corners when there is no outline.
    std::vector<engine::Vector2> OutlineSamples() const {
        std::vector<engine::Vector2> samples;
        for (const Polygon& polygon : outline) {
            for (size_t i = 0; i < polygon.size(); ++i) {
                const engine::Vector2 a = polygon[i];
                // The modulo joins the last vertex back to the first, so the closing edge is
                // sampled too.
                const engine::Vector2 b = polygon[(i + 1) % polygon.size()];
                const float length = std::hypot(b.x - a.x, b.y - a.y);
                // An edge 7 pixels long gives 7 / 2 = 3 steps after truncation, with samples at t
                // = 0, 1/3 and 2/3. Its end point is left out because the next edge starts there.
                // The minimum of 1 keeps the start of edges shorter than the spacing.
                const int steps = std::max(1, static_cast<int>(length / kSampleSpacing));
                for (int s = 0; s < steps; ++s) {
                    const float t = static_cast<float>(s) / static_cast<float>(steps);
                    samples.push_back(PixelToLocal({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}));
                }
            }
        }
        // Guarantees at least four samples, so callers also get points for a sprite whose trace
        // found nothing. With a size of 0 all four fall on the pivot.
        if (samples.empty()) {
            for (engine::Vector2 corner : {engine::Vector2{0, 0}, engine::Vector2{static_cast<float>(width), 0},
                                           engine::Vector2{static_cast<float>(width), static_cast<float>(height)},
                                           engine::Vector2{0, static_cast<float>(height)}}) {
                samples.push_back(PixelToLocal(corner));
            }
        }
        return samples;
    }
};

// The sprites of an atlas source, rasterised once per check run.
class AtlasShapes {
public:
    explicit AtlasShapes(const AtlasSource& atlas) : atlas_(atlas) {}

    bool Has(const std::string& name) const {
        for (const SourceAsset& sprite : atlas_.sprites) {
            if (sprite.name == name) return true;
        }
        return false;
    }

    // None when the atlas has no sprite of that name; an undecodable sprite is reported by the build.
    const SpriteShape* Find(const std::string& name) {
        // A stored null counts as a hit: it records a name already looked up and not found.
        auto cached = shapes_.find(name);
        if (cached != shapes_.end()) return cached->second.get();
        const SourceAsset* source = nullptr;
        for (const SourceAsset& sprite : atlas_.sprites) {
            if (sprite.name == name) source = &sprite;
        }
        // The entry is made before the source is tested, which is what remembers a missing name.
        // The reference stays valid because map nodes do not move, and the shape itself sits on
        // the heap, so returned pointers survive later insertions.
        std::unique_ptr<SpriteShape>& shape = shapes_[name];
        if (!source) return nullptr;
        shape = std::make_unique<SpriteShape>();
        shape->pivot = source->sprite.pivot;
        shape->pixelsPerUnit = source->sprite.pixelsPerUnit;
        // A file that cannot be read or decoded leaves the shape without pixels but still returns
        // it. Such a sprite is placed as a single point at its pivot and hides nothing, so the
        // rest of the description can still be checked.
        if (auto bytes = ReadBytes(source->file)) {
            try {
                shape->image =
                    source->format == "svg" ? RasteriseSvg(*bytes, source->sprite.scale) : DecodePngImage(*bytes);
            } catch (const std::exception&) {
            }
        }
        if (shape->image) {
            shape->width = shape->image->width;
            shape->height = shape->image->height;
            OutlineOptions options;
            // The outline follows the sprite's own threshold and tolerance, independent of
            // kHidingAlpha, which decides what the sprite covers.
            options.alphaThreshold = source->sprite.alphaThreshold;
            options.tolerance = source->sprite.outlineTolerance;
            shape->outline = TraceOutline(*shape->image, options);
        }
        return shape.get();
    }

private:
    const AtlasSource& atlas_;
    std::map<std::string, std::unique_ptr<SpriteShape>> shapes_;
};

const AtlasSource* FindAtlas(const BundleSource& bundle, const std::string& name) {
    for (const AtlasSource& atlas : bundle.atlases) {
        if (atlas.name == name) return &atlas;
    }
    return nullptr;
}

// Name and kind must both match, so an image and a text asset that share a name are not confused.
const SourceAsset* FindAsset(const BundleSource& bundle, const std::string& name, SourceKind kind) {
    for (const SourceAsset& asset : bundle.assets) {
        if (asset.name == name && asset.kind == kind) return &asset;
    }
    return nullptr;
}

// The line of each element of the top-level array `member` of a JSON text, in order (the JSON is valid).
std::vector<size_t> ElementLines(std::string_view text, std::string_view member) {
    std::vector<size_t> lines;
    size_t line = 1;
    int depth = 0;
    bool inArray = false;
    bool expectElement = false;
    std::string lastString;
    bool afterString = false;
    std::string key;  // the member whose value comes next, at the top level
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        // Runs before the depth changes, so the first character of an element, even its opening
        // brace, gives the line. Excluding "]" keeps an empty array from yielding an element.
        if (inArray && depth == 2 && expectElement && c != ']') {
            lines.push_back(line);
            expectElement = false;
        }
        if (c == '"') {
            lastString.clear();
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\') ++i;
                if (i < text.size()) lastString += text[i];
            }
            afterString = true;
            continue;
        }
        // A colon at depth 1 turns the string just read into the current member name; colons of
        // nested objects are ignored.
        if (c == ':' && depth == 1) key = afterString ? lastString : std::string();
        afterString = false;
        if (c == '{' || c == '[') {
            ++depth;
            if (c == '[' && depth == 2 && key == member) inArray = expectElement = true;
        } else if (c == '}' || c == ']') {
            --depth;
            // Leaving the array ends the collection, so commas in later members do not ask for new
            // elements.
            if (depth < 2) inArray = false;
        } else if (c == ',') {
            if (inArray && depth == 2) expectElement = true;
            if (depth == 1) key.clear();
        }
    }
    return lines;
}

// One of the members is enough, so a description that lacks the others is still picked up and
// checked instead of being passed over.
bool LooksLikeSceneDescription(const nlohmann::json& json) {
    return json.is_object() &&
           (json.contains("BackgroundPath") || json.contains("AtlasPath") || json.contains("Targets"));
}

// One drawn sprite of the scene in world space.
struct Drawn {
    // Not owned: it points into the AtlasShapes that placed the sprite.
    const SpriteShape* shape;
    engine::Affine2D toWorld;
    int32_t sortingOrder;
    bool cover;
    // Kept separately because skipped entries make the position in the drawn list differ from the
    // position in the configuration, which error messages and line lookups need.
    size_t index;  // in Targets or Covers
};

// Handles a single description. It keeps references to the model, the diagnostics, the bundle and
// the text, so these must live until Run returns.
class DescriptionCheck {
public:
    DescriptionCheck(ContentModel& model, Diagnostics& diagnostics, const BundleSource& bundle,
                     const SourceAsset& asset, const std::string& text)
        : model_(model),
          diagnostics_(diagnostics),
          bundle_(bundle),
          file_(asset.file),
          text_(text),
          targetLines_(ElementLines(text, "Targets")),
          coverLines_(ElementLines(text, "Covers")) {}

    // Parsing comes first because the later steps read config_. Background and atlas are both
    // resolved before anything stops, so one run reports errors in either. Without an atlas there
    // are no shapes to place; without a background the bounds test is skipped but visibility is
    // still measured.
    void Run() {
        try {
            config_ = LevelSceneConfig::FromJson(text_);
        } catch (const App::GamePlay::LevelSceneConfigError& error) {
            Error(error.what(), 0);
            return;
        }
        const SpriteShape* background = CheckBackground();
        AtlasShapes* atlas = CheckAtlas();
        // The description's own rules, the same the game holds it to; sprite names once the atlas is known.
        std::function<bool(const std::string&)> isSprite;
        // Left empty when there is no atlas, so a bad AtlasPath does not also make each sprite
        // name look wrong.
        if (atlas) isSprite = [atlas](const std::string& name) { return atlas->Has(name); };
        for (const LevelSceneConfig::Problem& problem : config_.Validate(isSprite)) {
            const bool target = problem.list == LevelSceneConfig::Problem::List::Targets;
            Error(problem.message, target ? TargetLine(problem.index) : CoverLine(problem.index));
        }
        if (!atlas) return;
        std::vector<Drawn> drawn = PlaceSprites(*atlas);
        if (background) CheckInsideBackground(*background, drawn);
        CheckVisibility(drawn);
    }

private:
    void Error(const std::string& message, size_t line) { diagnostics_.Error(file_, message, line); }
    size_t LineOf(const std::string& value) const { return value.empty() ? 0 : LineOfJsonString(text_, value); }
    size_t TargetLine(size_t index) const { return index < targetLines_.size() ? targetLines_[index] : 0; }
    size_t CoverLine(size_t index) const { return index < coverLines_.size() ? coverLines_[index] : 0; }

    // The bundle a reference names, with the description's bundle depending on it; none after an error.
    const BundleSource* ReferencedBundle(const char* member, const std::string& path, std::string& asset) {
        std::string bundle;
        if (!SplitContentPath(path, bundle, asset)) {
            Error(std::string(member) + " " + Quoted(path) + " is not a content path (bundle/asset)", LineOf(path));
            return nullptr;
        }
        const BundleSource* target = model_.Sources().Find(bundle);
        if (!target) {
            Error(std::string(member) + " " + Quoted(path) + ": there is no bundle '" + bundle + "'", LineOf(path));
            return nullptr;
        }
        // Recorded as soon as the bundle is found, before the asset is looked up, so the
        // dependency stays even if the asset turns out to be missing. A bundle is not made to
        // depend on itself.
        if (bundle != bundle_.name) model_.dependencies[bundle_.name].insert(bundle);
        return target;
    }

    // Fills in just the size, pivot and scale, which is all PixelToLocal needs; the background's
    // pixels and outline stay empty. Null means that its extent is unknown.
    const SpriteShape* CheckBackground() {
        std::string asset;
        const BundleSource* bundle = ReferencedBundle("BackgroundPath", config_.BackgroundPath, asset);
        if (!bundle) return nullptr;
        const SourceAsset* image = FindAsset(*bundle, asset, SourceKind::Image);
        if (!image) {
            Error("BackgroundPath " + Quoted(config_.BackgroundPath) + ": bundle '" + bundle->name +
                      "' has no image '" + asset + "'",
                  LineOf(config_.BackgroundPath));
            return nullptr;
        }
        auto bytes = ReadBytes(image->file);
        auto size = bytes ? SourceImageSize(*image, *bytes) : std::nullopt;
        if (!size) return nullptr;  // the build reports an image that does not decode
        background_.width = size->first;
        background_.height = size->second;
        background_.pivot = image->sprite.pivot;
        background_.pixelsPerUnit = image->sprite.pixelsPerUnit;
        return &background_;
    }

    AtlasShapes* CheckAtlas() {
        std::string asset;
        const BundleSource* bundle = ReferencedBundle("AtlasPath", config_.AtlasPath, asset);
        if (!bundle) return nullptr;
        const AtlasSource* atlas = FindAtlas(*bundle, asset);
        if (!atlas) {
            Error("AtlasPath " + Quoted(config_.AtlasPath) + ": bundle '" + bundle->name + "' has no atlas '" + asset +
                      "'",
                  LineOf(config_.AtlasPath));
            return nullptr;
        }
        // Stored in a member because the sprite-name test and the placed sprites keep pointers
        // into it until Run ends.
        atlas_ = std::make_unique<AtlasShapes>(*atlas);
        return atlas_.get();
    }

    // Every target and every cover the description can build, placed as the game places them.
    std::vector<Drawn> PlaceSprites(AtlasShapes& atlas) {
        std::vector<Drawn> drawn;
        // Target transforms by id, for the covers that follow a target. Targets therefore have to
        // be placed first.
        std::map<int32_t, engine::Affine2D> targetPlacement;
        for (size_t i = 0; i < config_.Targets.size(); ++i) {
            const auto& target = config_.Targets[i];
            const SpriteShape* shape = atlas.Find(target.SpritePath);
            if (!shape) continue;  // reported by Validate
            const engine::Affine2D toWorld = engine::Affine2D::TRS({target.Position.x, target.Position.y, 0},
                                                                   target.Rotation, {target.ScaleX, target.ScaleY, 1});
            // With a repeated id, emplace keeps the first target's transform, and covers following
            // that id use it.
            targetPlacement.emplace(target.Id, toWorld);
            drawn.push_back({shape, toWorld, target.SortingOrder, false, i});
        }
        for (size_t i = 0; i < config_.Covers.size(); ++i) {
            const auto& cover = config_.Covers[i];
            const SpriteShape* shape = atlas.Find(cover.SpritePath);
            if (!shape) continue;  // reported by Validate
            engine::Affine2D toWorld =
                engine::Affine2D::TRS({cover.LocalPosition.x, cover.LocalPosition.y, 0}, 0, {1, 1, 1});
            // Ids below 1 mean that the cover follows nothing, and its LocalPosition is taken
            // directly as a world position.
            if (cover.FollowTargetID >= 1) {
                auto followed = targetPlacement.find(cover.FollowTargetID);
                if (followed == targetPlacement.end()) continue;  // never built
                // The cover's own offset applies first, then the target's transform. A cover at
                // local (1, 0) on an unrotated target at (2, 1) with scale 2 lands at (4, 1).
                toWorld = followed->second * toWorld;
            }
            drawn.push_back({shape, toWorld, cover.SortingOrder, true, i});
        }
        return drawn;
    }

    void CheckInsideBackground(const SpriteShape& background, const std::vector<Drawn>& drawn) {
        // Pixel y runs down, so the lower-left corner in local units comes from pixel (0, height)
        // and the upper-right one from (width, 0). The result is compared with world positions
        // directly, which treats the background as lying unrotated and unscaled at the world
        // origin.
        const engine::Vector2 low = background.PixelToLocal({0, static_cast<float>(background.height)});
        const engine::Vector2 high = background.PixelToLocal({static_cast<float>(background.width), 0});
        // Absorbs float rounding, so a target that exactly touches the edge is not reported.
        constexpr float kSlack = 1e-3f;
        for (const Drawn& sprite : drawn) {
            // Covers may extend past the background.
            if (sprite.cover) continue;
            for (engine::Vector2 local : sprite.shape->OutlineSamples()) {
                const engine::Vector3 world = sprite.toWorld.MultiplyPoint({local.x, local.y, 0});
                if (world.x >= low.x - kSlack && world.x <= high.x + kSlack && world.y >= low.y - kSlack &&
                    world.y <= high.y + kSlack) {
                    continue;
                }
                const auto& target = config_.Targets[sprite.index];
                char at[64];
                std::snprintf(at, sizeof at, "(%.2f, %.2f)", world.x, world.y);
                Error("Targets[" + std::to_string(sprite.index) + "].Position: target " + std::to_string(target.Id) +
                          " reaches " + at + ", outside the background " + Quoted(config_.BackgroundPath),
                      TargetLine(sprite.index));
                // The first point outside is enough; going on would repeat the error for many
                // samples of the same target.
                break;
            }
        }
    }

    // Compares addresses to keep a sprite from hiding itself, so both arguments must be elements
    // of the same drawn list, not copies.
    static bool Above(const Drawn& other, const Drawn& target) {
        if (&other == &target) return false;
        if (other.sortingOrder != target.sortingOrder) return other.sortingOrder > target.sortingOrder;
        return true;  // covers are built after every target; targets' order depends on the sequence
    }

    void CheckVisibility(const std::vector<Drawn>& drawn) {
        for (const Drawn& target : drawn) {
            if (target.cover) continue;
            const auto& config = config_.Targets[target.index];
            const std::string where = "Targets[" + std::to_string(target.index) + "]";
            // Reported on its own and then skipped, so that the same target does not get a second
            // error about its outline.
            if (config.SortingOrder < 0) {
                Error(where + ".SortingOrder: target " + std::to_string(config.Id) + " has " +
                          std::to_string(config.SortingOrder) + ", below the background's 0, so it cannot be seen",
                      TargetLine(target.index));
                continue;
            }
            // Occluders are gathered once per target with their inverse transforms, which spares
            // inverting a matrix for each sample.
            std::vector<std::pair<const Drawn*, engine::Affine2D>> occluders;
            for (const Drawn& other : drawn) {
                if (Above(other, target)) occluders.emplace_back(&other, other.toWorld.Inverse());
            }
            const std::vector<engine::Vector2> samples = target.shape->OutlineSamples();
            size_t visible = 0;
            for (engine::Vector2 local : samples) {
                const engine::Vector3 world = target.toWorld.MultiplyPoint({local.x, local.y, 0});
                bool hidden = false;
                for (const auto& [other, toLocal] : occluders) {
                    // A sample goes from the target's local space to world space and then into the
                    // occluder's local space, where Hides turns it into a pixel. One opaque pixel
                    // is enough, so the search stops at the first.
                    const engine::Vector3 there = toLocal.MultiplyPoint(world);
                    if (other->shape->Hides({there.x, there.y})) {
                        hidden = true;
                        break;
                    }
                }
                if (!hidden) ++visible;
            }
            // With 50 samples, 19 visible ones give 0.38 and an error, while 20 give 0.4 and pass,
            // since the limit itself is allowed.
            const float fraction =
                samples.empty() ? 1.f : static_cast<float>(visible) / static_cast<float>(samples.size());
            if (fraction >= kMinVisibleOutline) continue;
            Error(where + ": target " + std::to_string(config.Id) + " shows " +
                      std::to_string(static_cast<int>(std::lround(fraction * 100))) +
                      "% of its outline past the covers and targets drawn above it; at least " +
                      std::to_string(static_cast<int>(kMinVisibleOutline * 100)) + "% must show",
                  TargetLine(target.index));
        }
    }

    ContentModel& model_;
    Diagnostics& diagnostics_;
    const BundleSource& bundle_;
    fs::path file_;
    const std::string& text_;
    LevelSceneConfig config_;
    SpriteShape background_;
    std::unique_ptr<AtlasShapes> atlas_;
    std::vector<size_t> targetLines_;
    std::vector<size_t> coverLines_;
};

// Where each row of the table stands: its line and its scene cell, read as the game reads the file.
struct RowSource {
    size_t line = 0;
    std::string scene;
};

// Gives error messages the line and the scene cell as written, which the parsed table rows are not
// asked for. Lines without a second cell or with a first cell that is no integer are left out, and
// the first line with a given id wins.
std::map<int32_t, RowSource> RowSources(const std::string& text) {
    std::map<int32_t, RowSource> rows;
    const Tolmar::CSVConfig::CsvText csv(text);
    for (const Tolmar::CSVConfig::CsvLine& line : csv.Lines()) {
        if (Tolmar::CSVConfig::CsvText::IsSkipped(line.text, Tolmar::CSVConfig::CsvFileKind::Table)) continue;
        const std::vector<std::string_view> cells = Tolmar::CSVConfig::SplitCells(line.text);
        int32_t id = 0;
        if (cells.size() > 1 && Tolmar::CSVConfig::TryParseInt32(cells[0], id)) {
            // The cell is copied because it is a view, while the map outlives the parsed CSV text.
            rows.emplace(id, RowSource{static_cast<size_t>(line.number), std::string(cells[1])});
        }
    }
    return rows;
}

// The rows as the game reads them (a file it refuses is reported by the configuration check), against
// the scene descriptions they name.
void CheckLevelRows(ContentModel& model, Diagnostics& diagnostics, const SourceAsset& table,
                    const std::string& bundle) {
    Diagnostics unused;  // the configuration check reports the file's own problems once
    const std::unique_ptr<Tolmar::CSVConfig::ConfigBase> config = ReadConfigurationFile(model, unused, table, bundle);
    // The cast gives null both for a table that could not be read and for one of another type;
    // either way there are no level rows to check.
    const auto* levels = dynamic_cast<const App::Config::LevelConfigTable*>(config.get());
    if (!levels) return;
    const std::map<int32_t, RowSource> sources = RowSources(*model.Text(table.file, diagnostics));
    for (const auto& [key, level] : levels->Rows()) {
        const auto found = sources.find(key);
        const RowSource source = found == sources.end() ? RowSource{} : found->second;
        const size_t number = source.line;
        const std::string row = "row " + std::to_string(key);
        auto error = [&](const std::string& message) { diagnostics.Error(table.file, row + ": " + message, number); };
        const std::vector<int32_t>& sequence = level->TargetSequence;
        int64_t sum = 0;
        // Negative counts add nothing: {2, -1, 3} sums to 5. The 64-bit total keeps large counts
        // from overflowing.
        for (int32_t count : level->TargetSegment) sum += std::max(count, 0);
        if (sum != static_cast<int64_t>(sequence.size())) {
            error("TargetSegment adds up to " + std::to_string(sum) + " but TargetSequence has " +
                  std::to_string(sequence.size()) + " ids");
        }
        std::map<int32_t, int> counts;
        for (int32_t id : sequence) {
            // Testing for exactly 2 reports a repeated id once, however often it appears: for 7,
            // 7, 7 the count passes 2 a single time.
            if (++counts[id] == 2) error("TargetSequence lists id " + std::to_string(id) + " twice");
        }

        // The bundle and asset the game loads the description from.
        const std::string& scene = source.scene;
        if (!level->Scene()) {
            error("Scene " + Quoted(scene) + " is not a content path (bundle/asset)");
            continue;
        }
        // The lookup uses the path as parsed by the table, while the messages quote the cell as
        // written.
        const std::string& bundleName = level->Scene()->AssetBundlePath();
        const std::string& assetName = level->Scene()->AssetName();
        const BundleSource* bundle = model.Sources().Find(bundleName);
        const SourceAsset* description = bundle ? FindAsset(*bundle, assetName, SourceKind::Text) : nullptr;
        if (!description) {
            error("Scene " + Quoted(scene) + " names no scene description" +
                  (bundle ? " (bundle '" + bundleName + "' has no text asset '" + assetName + "')"
                          : " (there is no bundle '" + bundleName + "')"));
            continue;
        }
        const std::string* descriptionText = model.Text(description->file, diagnostics);
        if (!descriptionText) continue;
        LevelSceneConfig config;
        try {
            config = LevelSceneConfig::FromJson(*descriptionText);
        } catch (const App::GamePlay::LevelSceneConfigError&) {
            continue;  // reported against the description
        }
        // Reached once the description has been found and parsed, so an id reported here is really
        // absent from its targets and not a side effect of an earlier failure.
        for (int32_t id : config.MissingTargets(sequence)) {
            error("TargetSequence id " + std::to_string(id) + " is not a target of " + Quoted(scene) +
                  " (its Targets)");
        }
    }
}

}  // namespace

void CheckSceneDescriptions(ContentModel& model, Diagnostics& diagnostics) {
    for (const BundleSource& bundle : model.Sources().bundles) {
        for (const SourceAsset& asset : bundle.assets) {
            // The extension comparison is case-sensitive, and the cheap tests on kind and
            // extension come first so that other assets are not parsed as JSON.
            if (asset.kind != SourceKind::Text || asset.file.extension() != ".json") continue;
            const nlohmann::json* json = model.Json(asset.file, diagnostics);
            if (!json || !LooksLikeSceneDescription(*json)) continue;
            DescriptionCheck(model, diagnostics, bundle, asset, *model.Text(asset.file, diagnostics)).Run();
        }
    }
}

// Searches all bundles and does not stop at the first match, so a table of this name is checked
// wherever it stands.
void CheckLevelTable(ContentModel& model, Diagnostics& diagnostics) {
    for (const BundleSource& bundle : model.Sources().bundles) {
        for (const SourceAsset& asset : bundle.assets) {
            if (asset.kind == SourceKind::Text && asset.name == kLevelTableName)
                CheckLevelRows(model, diagnostics, asset, bundle.name);
        }
    }
}

}  // namespace pack
