#pragma once
// Texture: decoded pixels, 8-bit RGBA with straight (not premultiplied) alpha, rows from the top of the image
// down, as the PNG stores them. The renderer uploads it; software rendering and hit tests read the pixels.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/object.h"
#include "engine/platform/bytes.h"

namespace engine {

class Texture : public Object {
public:
    // `rgba` holds width * height * 4 bytes.
    Texture(int width, int height, std::vector<uint8_t> rgba);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    std::span<uint8_t> MutablePixels() { return pixels_; }
    // The alpha of pixel (x, y), counted from the top-left; 0 outside the image.
    uint8_t AlphaAt(int x, int y) const;

protected:
    // Frees the pixels at once; holders of the object see an empty, destroyed texture.
    void DestroyNow() override;

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
};

// Decoded PNG data before it becomes a Texture (decoding may run on a background thread).
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Textures larger than this on either side are refused before decoding: a forged header must not make the
// decoder reserve gigabytes.
inline constexpr int kMaxTextureSide = 16384;

// Decodes PNG bytes to RGBA. Safe on any thread. Throws std::runtime_error saying why the data does not decode.
DecodedImage DecodePng(platform::ByteView png);

}  // namespace engine
