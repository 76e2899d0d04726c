#pragma once
// Places rectangles into the smallest power-of-two atlas that holds them all (stb_rect_pack, skyline), then
// trims the atlas to the width and height they use.

#include <optional>
#include <vector>

namespace pack {

struct PackSize {
    int width = 0;
    int height = 0;
};

struct PackPosition {
    int x = 0;
    int y = 0;
};

struct PackedAtlas {
    int width = 0;
    int height = 0;
    std::vector<PackPosition> positions;  // top-left corner of each rectangle, in input order
};

// `padding` pixels stay free between rectangles and around the edge. None when they do not fit in maxSize.
std::optional<PackedAtlas> PackRectangles(const std::vector<PackSize>& sizes, int padding, int maxSize);

}  // namespace pack
