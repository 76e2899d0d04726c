#pragma once
// The size in pixels an image source has once built, without decoding or rasterising it: PNG from its
// header, SVG from its intrinsic size times the sprite scale.

#include <optional>
#include <utility>

#include "engine/platform/bytes.h"
#include "pack/source_tree.h"

namespace pack {

// Width and height; none when the bytes give no size.
std::optional<std::pair<int, int>> SourceImageSize(const SourceAsset& source, engine::platform::ByteView bytes);

}  // namespace pack
