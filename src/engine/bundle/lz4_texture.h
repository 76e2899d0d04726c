#pragma once
// The "rgba-lz4" texture encoding: the decoded RGBA rows, cut into slices of whole rows, each slice one LZ4
// block. Slices decode independently, so several threads write their rows straight into the texture's buffer.
// It decodes about ten times faster than PNG, at a similar size for painted art.
//
//   bytes 0-3    "FTL1"
//   u32          width, height (1..kMaxTextureSide)
//   u32          rows per slice (1 or more; the last slice may hold fewer)
//   u32 * n      the compressed size of each of the n = ceil(height / rows per slice) slices
//   ...          the n LZ4 blocks, in order, filling the rest of the data exactly
//
// All integers are little-endian. findscape-pack writes it (pack/image.h), the bundle loader reads it.

#include <cstddef>
#include <cstdint>

#include "engine/bundle/texture.h"
#include "engine/platform/bytes.h"

namespace engine {

inline constexpr char kLz4TextureMagic[4] = {'F', 'T', 'L', '1'};
inline constexpr size_t kLz4TextureHeaderBytes = 16;
// About this much decoded data per slice: enough to keep a thread busy, small enough to share the work.
inline constexpr size_t kLz4TextureSliceBytes = 512 * 1024;

// Rows per slice for an image `width` pixels wide.
inline uint32_t Lz4TextureSliceRows(int width) {
    const size_t row = static_cast<size_t>(width) * 4;
    return static_cast<uint32_t>(row >= kLz4TextureSliceBytes ? 1 : kLz4TextureSliceBytes / row);
}

// Decodes the encoding, spreading the slices of a large image over a few threads. Safe on any thread. Throws
// std::runtime_error saying what is wrong with the data.
DecodedImage DecodeLz4Texture(platform::ByteView data);

}  // namespace engine
