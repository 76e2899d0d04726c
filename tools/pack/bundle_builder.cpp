/*
 * Turns the sources of one bundle into zip entries and manifest records side by side, then puts
 * the serialised manifest in front and zips the lot. Plain files are copied after a signature
 * check for audio and fonts; images are decoded and stored as LZ4 textures, each alone, on a
 * shared page or in an atlas. The helpers append to the same manifest and entry list and return
 * false on failure. Work goes on after a failed source, so one run reports as many errors as it
 * can, and the archive is given up at the end.
 */
#include "pack/bundle_builder.h"

#include <algorithm>
#include <fstream>

#include "engine/bundle/assets.h"
#include "engine/bundle/manifest.h"
#include "pack/atlas_packer.h"
#include "pack/image.h"
#include "pack/outline.h"
#include "pack/zip_writer.h"

namespace pack {
namespace fs = std::filesystem;
using engine::platform::Bytes;

namespace {

// A file that cannot be opened sets the stream's fail state without end-of-file, which is what the
// test below looks for. An empty file opens normally and gives an empty vector, not none.
std::optional<Bytes> ReadBytes(const fs::path& file, Diagnostics& diagnostics) {
    std::ifstream in(file, std::ios::binary);
    Bytes bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        diagnostics.Error(file, "cannot be read");
        return std::nullopt;
    }
    return bytes;
}

// The image of a source: an SVG rasterised, a PNG decoded.
std::optional<Image> LoadSourceImage(const SourceAsset& source, const Bytes& bytes, Diagnostics& diagnostics) {
    try {
        // Only an SVG has a scale applied, since it is drawn at a size chosen here; a PNG keeps
        // the pixels it was saved with.
        return source.format == "svg" ? RasteriseSvg(bytes, source.sprite.scale) : DecodePngImage(bytes);
    } catch (const std::exception& error) {
        diagnostics.Error(source.file, std::string("does not decode: ") + error.what());
        return std::nullopt;
    }
}

// An empty list means that the settings turn the outline off. The threshold and tolerance are the
// sprite's own, so two images on one page can be traced differently.
std::vector<engine::Polygon> OutlineOf(const Image& image, const SpriteSettings& settings) {
    if (!settings.outline) return {};
    OutlineOptions options;
    options.alphaThreshold = settings.alphaThreshold;
    options.tolerance = settings.outlineTolerance;
    return TraceOutline(image, options);
}

// Describes one image as a sprite at (x, y) of its texture: (0, 0) when it has a texture to
// itself, the packed position on a page or atlas. The outline is traced on the image alone, so
// moving the sprite within a page does not change it.
engine::SpriteRecord SpriteOf(const std::string& name, const Image& image, const SpriteSettings& settings, int x,
                              int y) {
    engine::SpriteRecord record;
    record.name = name;
    record.rect = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(image.width),
                   static_cast<float>(image.height)};
    record.pivot = settings.pivot;
    record.pixelsPerUnit = settings.pixelsPerUnit;
    record.border = settings.border;
    record.outline = OutlineOf(image, settings);
    return record;
}

// Stores one text, template, sound or font file unchanged. The manifest record and the zip entry
// are added together at the end, so a file refused by its signature check leaves neither behind.
bool AddPlainAsset(const SourceAsset& source, engine::Manifest& manifest, std::vector<ZipEntry>& entries,
                   Diagnostics& diagnostics) {
    auto bytes = ReadBytes(source.file, diagnostics);
    if (!bytes) return false;
    engine::ManifestAsset asset;
    asset.name = source.name;
    asset.file = source.archiveFile;
    asset.format = source.format;
    bool compress = true;
    switch (source.kind) {
        case SourceKind::Text:
            asset.type = engine::AssetType::Text;
            break;
        case SourceKind::Template:
            asset.type = engine::AssetType::Template;
            break;
        case SourceKind::Audio: {
            asset.type = engine::AssetType::AudioClip;
            const auto format = source.format == "wav" ? engine::AudioFormat::Wav : engine::AudioFormat::Ogg;
            // The signature functions return the problem as text, and an empty text means none.
            // The check compares the content with the format taken from the source, so a renamed
            // file fails the build.
            if (auto problem = engine::AudioSignatureProblem(*bytes, format); !problem.empty()) {
                diagnostics.Error(source.file, problem);
                return false;
            }
            // Ogg data is compressed already and is stored as it is; WAV samples still gain from
            // the zip's compression.
            compress = format == engine::AudioFormat::Wav;
            break;
        }
        case SourceKind::Font: {
            asset.type = engine::AssetType::Font;
            const auto format = source.format == "ttf" ? engine::FontFormat::TrueType : engine::FontFormat::OpenType;
            if (auto problem = engine::FontSignatureProblem(*bytes, format); !problem.empty()) {
                diagnostics.Error(source.file, problem);
                return false;
            }
            break;
        }
        case SourceKind::Image:
            // Images do not come this way: BuildBundleArchive sends them to AddImage or
            // AddPagedImages.
            return false;
    }
    manifest.assets.push_back(std::move(asset));
    entries.push_back({source.archiveFile, std::move(*bytes), compress});
    return true;
}

// Adds two records with the same name, told apart by their type: the texture, and a sprite that
// covers all of it and points to the texture by name.
bool AddImage(const SourceAsset& source, const Image& image, engine::Manifest& manifest,
              std::vector<ZipEntry>& entries) {
    engine::ManifestAsset texture;
    texture.name = source.name;
    texture.type = engine::AssetType::Texture;
    // The source's PNG or SVG is stored in the encoding that loads fastest.
    texture.file = fs::path(source.archiveFile).replace_extension(".lz4").generic_string();
    texture.encoding = engine::TextureEncoding::Lz4Rgba;
    texture.opaque = IsOpaque(image);
    engine::ManifestAsset sprite;
    sprite.name = source.name;
    sprite.type = engine::AssetType::Sprite;
    sprite.texture = source.name;
    sprite.sprite = SpriteOf(source.name, image, source.sprite, 0, 0);
    // Must come before the moves below, which empty texture.file. The entry is stored
    // uncompressed, as LZ4 has already packed the pixels.
    entries.push_back({texture.file, EncodeLz4Texture(image), false});
    manifest.assets.push_back(std::move(texture));
    manifest.assets.push_back(std::move(sprite));
    return true;
}

// The way in for an image outside a page: reads and decodes it, then hands it to the overload
// above. AddPagedImages calls that overload directly, because it has decoded the image to learn
// its size.
bool AddImage(const SourceAsset& source, engine::Manifest& manifest, std::vector<ZipEntry>& entries,
              Diagnostics& diagnostics) {
    auto bytes = ReadBytes(source.file, diagnostics);
    if (!bytes) return false;
    auto image = LoadSourceImage(source, *bytes, diagnostics);
    return image && AddImage(source, *image, manifest, entries);
}

// The UI's images are drawn side by side every frame: packed together, consecutive images share a texture and
// go to the GPU as one batch. Larger images keep a texture of their own.
constexpr int kPageSize = 2048;
// An image of this size needs 1536 + 2 * 8 = 1552 pixels with its padding, within the 2048 of a
// page. So a single image fits an empty page, and AddPagedImages relies on that when it starts a
// new one.
constexpr int kLargestPaged = 1536;
// Keep this even: half goes to each of two neighbours for the repeated edges.
constexpr int kPagePadding = 8;

// Repeats each edge row and column of the blitted image into the padding, half of it, so filtering at a
// sprite's edge reads the sprite's own pixels, as it does at the edge of a texture of its own.
void ExtrudeEdges(const Image& source, Image& target, int x, int y) {
    // 4 pixels on each side. An image 100 wide at x = 8 ends at column 107 and fills columns 4 to
    // 111; its neighbour starts at 116 or later and fills from 112, so the two never overwrite
    // each other.
    constexpr int kExtrude = kPagePadding / 2;
    // The address of a pixel's four RGBA bytes, rows stored one after another. The cast makes the
    // index a size_t before it is multiplied.
    auto pixel = [&target](int px, int py) { return &target.rgba[(static_cast<size_t>(py) * target.width + px) * 4]; };
    // Both are inclusive: the last column and row of the image.
    const int right = x + source.width - 1, bottom = y + source.height - 1;
    for (int py = std::max(0, y - kExtrude); py <= std::min(target.height - 1, bottom + kExtrude); ++py) {
        for (int px = std::max(0, x - kExtrude); px <= std::min(target.width - 1, right + kExtrude); ++px) {
            if (px >= x && px <= right && py >= y && py <= bottom) continue;
            // Clamping finds the nearest pixel of the image: left of it, the first column of the
            // same row; beyond a corner, the corner pixel. The source pixels are read back from
            // the target, so Blit must have run first.
            std::copy_n(pixel(std::clamp(px, x, right), std::clamp(py, y, bottom)), 4, pixel(px, py));
        }
    }
}

// An image waiting for its page. The source points into the bundle's asset list, which must
// outlive it; the pixels are owned.
struct PagedImage {
    const SourceAsset* source;
    Image image;
};

// A free texture name for the page: "UiPage0", "UiPage1", ... unless the bundle uses one.
std::string PageName(const BundleSource& bundle, int& next) {
    for (;; ++next) {
        std::string name = "UiPage" + std::to_string(next);
        if (!bundle.HasAsset(name)) {
            // Moves past the name just given, so the next page starts its search after it. If the
            // bundle has an asset "UiPage0", the first page is "UiPage1" and the search goes on
            // from 2.
            ++next;
            return name;
        }
    }
}

// Draws the collected images on one page and records it as a texture with a sprite for each image.
// The positions must come from packing exactly these images in this order, as both are read by the
// same index. The list is emptied at the end, ready for the next page.
void AddPage(const BundleSource& bundle, std::vector<PagedImage>& images, const PackedAtlas& packed, int& pageNumber,
             engine::Manifest& manifest, std::vector<ZipEntry>& entries) {
    Image pageImage(packed.width, packed.height);
    engine::ManifestAsset texture;
    texture.name = PageName(bundle, pageNumber);
    texture.type = engine::AssetType::Texture;
    texture.file = "atlas/" + texture.name + ".lz4";
    texture.encoding = engine::TextureEncoding::Lz4Rgba;
    // Kept apart until the page is finished, so that the texture's record, which needs the whole
    // page for its opaque flag, goes into the manifest before them.
    std::vector<engine::ManifestAsset> sprites;
    for (size_t i = 0; i < images.size(); ++i) {
        const PackPosition at = packed.positions[i];
        Blit(images[i].image, pageImage, at.x, at.y);
        ExtrudeEdges(images[i].image, pageImage, at.x, at.y);
        engine::ManifestAsset sprite;
        sprite.name = images[i].source->name;
        sprite.type = engine::AssetType::Sprite;
        sprite.texture = texture.name;
        sprite.sprite = SpriteOf(sprite.name, images[i].image, images[i].source->sprite, at.x, at.y);
        sprites.push_back(std::move(sprite));
    }
    texture.opaque = IsOpaque(pageImage);
    entries.push_back({texture.file, EncodeLz4Texture(pageImage), false});
    manifest.assets.push_back(std::move(texture));
    for (auto& sprite : sprites) manifest.assets.push_back(std::move(sprite));
    images.clear();
}

// Packs the images into pages of kPageSize, in source order, a new page when the next image does not fit.
bool AddPagedImages(const BundleSource& bundle, const std::vector<const SourceAsset*>& sources,
                    engine::Manifest& manifest, std::vector<ZipEntry>& entries, Diagnostics& diagnostics) {
    std::vector<PagedImage> page;
    // The layout of the images now in page. It is valid whenever page is not empty, which is why
    // it can be dereferenced below.
    std::optional<PackedAtlas> packed;
    int pageNumber = 0;
    bool ok = true;
    for (const SourceAsset* source : sources) {
        auto bytes = ReadBytes(source->file, diagnostics);
        auto image = bytes ? LoadSourceImage(*source, *bytes, diagnostics) : std::nullopt;
        if (!image) {
            ok = false;
            continue;
        }
        if (image->width > kLargestPaged || image->height > kLargestPaged) {
            // The call stands before "&& ok" so that it still runs after an earlier failure.
            ok = AddImage(*source, *image, manifest, entries) && ok;
            continue;
        }
        // Tries the image on the current page by packing all of its images again, since a new one
        // may move the others. Five images of 1000 x 1000 cover 5,000,000 pixels and a page has
        // 4,194,304, so the fifth at the latest opens a new page.
        page.push_back({source, std::move(*image)});
        std::vector<PackSize> sizes;
        for (const PagedImage& paged : page) sizes.push_back({paged.image.width, paged.image.height});
        auto fits = PackRectangles(sizes, kPagePadding, kPageSize);
        if (fits) {
            packed = std::move(fits);
            continue;
        }
        // The image that did not fit is taken off again, which makes page match the last good
        // layout. That page is written, and the image becomes the first of the next.
        PagedImage last = std::move(page.back());
        page.pop_back();
        AddPage(bundle, page, *packed, pageNumber, manifest, entries);
        page.push_back(std::move(last));
        packed = PackRectangles({{page.back().image.width, page.back().image.height}}, kPagePadding, kPageSize);
    }
    // Writes the last, partly filled page. There is none when the bundle has no images to page.
    if (!page.empty()) AddPage(bundle, page, *packed, pageNumber, manifest, entries);
    return ok;
}

// Packs a folder's images into one texture. Unlike a page, the result is a single manifest record
// that holds its sprites, and it never spills into a second texture: what does not fit is an
// error.
bool AddAtlas(const AtlasSource& source, engine::Manifest& manifest, std::vector<ZipEntry>& entries,
              Diagnostics& diagnostics) {
    std::vector<Image> images;
    bool ok = true;
    for (const SourceAsset& sprite : source.sprites) {
        auto bytes = ReadBytes(sprite.file, diagnostics);
        auto image = bytes ? LoadSourceImage(sprite, *bytes, diagnostics) : std::nullopt;
        if (!image) {
            ok = false;
            continue;
        }
        images.push_back(std::move(*image));
    }
    // A failed image was not added to the list, so from there on images and source.sprites would
    // no longer line up by index. Stopping keeps each sprite with its own name and settings.
    if (!ok) return false;

    std::vector<PackSize> sizes;
    for (const Image& image : images) sizes.push_back({image.width, image.height});
    auto packed = PackRectangles(sizes, source.padding, source.maxSize);
    if (!packed) {
        diagnostics.Error(source.folder, "the " + std::to_string(images.size()) + " sprites of atlas '" + source.name +
                                             "' do not fit in " + std::to_string(source.maxSize) + "x" +
                                             std::to_string(source.maxSize) +
                                             " (raise \"maxSize\" in atlas.json, or split it)");
        return false;
    }
    Image atlasImage(packed->width, packed->height);
    engine::ManifestAsset atlas;
    atlas.name = source.name;
    atlas.type = engine::AssetType::SpriteAtlas;
    atlas.file = "atlas/" + source.name + ".lz4";
    atlas.encoding = engine::TextureEncoding::Lz4Rgba;
    for (size_t i = 0; i < images.size(); ++i) {
        const PackPosition at = packed->positions[i];
        Blit(images[i], atlasImage, at.x, at.y);
        atlas.sprites.push_back(SpriteOf(source.sprites[i].name, images[i], source.sprites[i].sprite, at.x, at.y));
    }
    atlas.opaque = IsOpaque(atlasImage);
    entries.push_back({atlas.file, EncodeLz4Texture(atlasImage), false});
    manifest.assets.push_back(std::move(atlas));
    return true;
}

}  // namespace

// Adds plain assets and separate images in source order, then the pages, then the atlases.
// Exceptions from encoding, packing or zipping become an error on the bundle's folder, so the
// caller only has to test for none.
std::optional<Bytes> BuildBundleArchive(const BundleSource& bundle, bool paged, Diagnostics& diagnostics) {
    engine::Manifest manifest;
    manifest.bundle = bundle.name;
    std::vector<ZipEntry> entries;
    bool ok = true;
    try {
        std::vector<const SourceAsset*> pagedImages;
        for (const SourceAsset& asset : bundle.assets) {
            if (asset.kind == SourceKind::Image && paged) {
                // Held back until all of them are known, because a page is filled from several
                // images.
                pagedImages.push_back(&asset);
                continue;
            }
            const bool added = asset.kind == SourceKind::Image ? AddImage(asset, manifest, entries, diagnostics)
                                                               : AddPlainAsset(asset, manifest, entries, diagnostics);
            ok = added && ok;
        }
        ok = AddPagedImages(bundle, pagedImages, manifest, entries, diagnostics) && ok;
        for (const AtlasSource& atlas : bundle.atlases) ok = AddAtlas(atlas, manifest, entries, diagnostics) && ok;
        if (!ok) return std::nullopt;
        const std::string manifestText = engine::SerializeManifest(manifest);
        // Serialised last, when all records are in, but placed as the archive's first entry.
        entries.insert(entries.begin(), ZipEntry{std::string(engine::kManifestEntryName),
                                                 Bytes(manifestText.begin(), manifestText.end()), true});
        return WriteZip(entries);
    } catch (const std::exception& error) {
        diagnostics.Error(bundle.folder, "bundle '" + bundle.name + "' does not build: " + error.what());
        return std::nullopt;
    }
}

}  // namespace pack
