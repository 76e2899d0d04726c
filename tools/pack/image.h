#pragma once
// Images of the content build: 8-bit RGBA with straight alpha, rows from the top.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/platform/bytes.h"

namespace pack {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}
    uint8_t Alpha(int x, int y) const {
        return rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3];
    }
};

// Decodes PNG bytes with the engine's own decoder, so what builds also loads. Throws std::runtime_error.
Image DecodePngImage(engine::platform::ByteView png);

// Rasterises SVG bytes at `scale` times their intrinsic size (librsvg). Throws std::runtime_error.
Image RasteriseSvg(engine::platform::ByteView svg, float scale);

// Encodes as PNG (stb_image_write). Throws std::runtime_error.
engine::platform::Bytes EncodePng(const Image& image);

// Encodes as rgba-lz4 (engine/bundle/lz4_texture.h), the bundles' texture encoding: LZ4 at its high
// compression level, the slices compressed in parallel. Throws std::runtime_error.
engine::platform::Bytes EncodeLz4Texture(const Image& image);

// Every alpha is 255.
bool IsOpaque(const Image& image);

// Copies `source` into `target` with its top-left corner at (x, y); it must fit.
void Blit(const Image& source, Image& target, int x, int y);

}  // namespace pack
