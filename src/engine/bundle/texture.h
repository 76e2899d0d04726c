#pragma once
// Texture: decoded pixels, 8-bit RGBA with straight (not premultiplied) alpha, rows from the top of the image
// down. The renderer uploads it; software rendering and hit tests read the pixels.
//
// Decoders write straight into the texture's own memory (PixelBuffer, never zero-filled): a bundle's image is
// decoded once and moved into its Texture. A window renderer frees the CPU copy of a texture that is not
// readable once it has uploaded it; the headless SurfaceRenderer keeps it, for the renderer after it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/platform/bytes.h"

namespace engine {

// Pixel memory allocated without zero fill, so a decoder writes each byte once.
class PixelBuffer {
public:
    PixelBuffer() = default;
    explicit PixelBuffer(size_t size) : data_(std::make_unique_for_overwrite<uint8_t[]>(size)), size_(size) {}

    uint8_t* Data() { return data_.get(); }
    const uint8_t* Data() const { return data_.get(); }
    size_t Size() const { return size_; }
    std::span<uint8_t> Span() { return {data_.get(), size_}; }
    std::span<const uint8_t> Span() const { return {data_.get(), size_}; }
    void Free() {
        data_.reset();
        size_ = 0;
    }

private:
    std::unique_ptr<uint8_t[]> data_;
    size_t size_ = 0;
};

class Texture : public Object {
public:
    // `rgba` holds width * height * 4 bytes. Textures made in code are readable.
    Texture(int width, int height, std::vector<uint8_t> rgba);
    // Takes a decoder's buffer as the texture's own.
    Texture(int width, int height, PixelBuffer rgba);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Empty once the pixels were released or the texture destroyed.
    std::span<const uint8_t> Pixels() const { return pixels_.Span(); }
    // For edits in place; each call counts as a change (Revision), so copies made from the pixels are made again.
    std::span<uint8_t> MutablePixels() {
        ++revision_;
        return pixels_.Span();
    }
    uint64_t Revision() const { return revision_; }
    // The alpha of pixel (x, y), counted from the top-left; 0 outside the image or without pixels.
    uint8_t AlphaAt(int x, int y) const;

    // Every alpha is 255 (the content build says so): drawn without blending where the tint is opaque too.
    bool IsOpaque() const { return opaque_; }
    void SetOpaque(bool opaque) { opaque_ = opaque; }
    // Whether something reads the pixels after upload (edits, alpha hit tests, another renderer). A window
    // renderer frees the CPU copy of a texture that is not, once uploaded. Bundle textures are not readable.
    bool IsReadable() const { return readable_; }
    void SetReadable(bool readable) { readable_ = readable; }
    // Frees the CPU copy; the size stays, the pixels read as empty.
    void ReleasePixels() { pixels_.Free(); }

protected:
    // Frees the pixels at once; holders of the object see an empty, destroyed texture.
    void DestroyNow() override;

private:
    int width_;
    int height_;
    PixelBuffer pixels_;
    bool opaque_ = false;
    bool readable_ = true;
    uint64_t revision_ = 0;
};

// Each texture a bundle loads is handed to this handler on the main thread: the render system sets it, so the
// renderer uploads the texture in the frame it is loaded rather than at its first draw.
void SetTextureLoadedHandler(std::function<void(Texture&)> handler);
void NotifyTextureLoaded(Texture& texture);

// Decoded image data before it becomes a Texture (decoding may run on a background thread).
struct DecodedImage {
    int width = 0;
    int height = 0;
    PixelBuffer rgba;
};

// Textures larger than this on either side are refused before decoding: a forged header must not make the
// decoder reserve gigabytes.
inline constexpr int kMaxTextureSide = 16384;

// How a bundle stores a texture's pixels (the manifest's "encoding").
enum class TextureEncoding {
    Png,      // "png": a PNG file, the source format
    Lz4Rgba,  // "rgba-lz4": RGBA rows in LZ4-compressed slices (lz4_texture.h), decoded in parallel
};
// "png" or "rgba-lz4".
std::string_view TextureEncodingName(TextureEncoding encoding);

// Decodes PNG bytes to RGBA with libpng, straight into the result's buffer. Safe on any thread. Throws
// std::runtime_error saying why the data does not decode.
DecodedImage DecodePng(platform::ByteView png);
// Decodes either encoding. Safe on any thread; throws std::runtime_error.
DecodedImage DecodeTexture(platform::ByteView data, TextureEncoding encoding);

}  // namespace engine
