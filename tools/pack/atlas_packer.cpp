#include "pack/atlas_packer.h"

#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

#include <algorithm>

namespace pack {
namespace {

int NextPowerOfTwo(int value) {
    int p = 1;
    while (p < value) p *= 2;
    return p;
}

std::optional<std::vector<PackPosition>> TryPack(const std::vector<PackSize>& sizes, int padding, int width,
                                                 int height) {
    std::vector<stbrp_rect> rects(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        // Padding on the right and bottom of each; the left and top edge keep it through the origin offset.
        rects[i].w = sizes[i].width + padding;
        rects[i].h = sizes[i].height + padding;
    }
    std::vector<stbrp_node> nodes(static_cast<size_t>(width));
    stbrp_context context;
    stbrp_init_target(&context, width - padding, height - padding, nodes.data(), static_cast<int>(nodes.size()));
    if (!stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()))) return std::nullopt;
    std::vector<PackPosition> positions(sizes.size());
    for (const stbrp_rect& rect : rects) positions[static_cast<size_t>(rect.id)] = {rect.x + padding, rect.y + padding};
    return positions;
}

}  // namespace

std::optional<PackedAtlas> PackRectangles(const std::vector<PackSize>& sizes, int padding, int maxSize) {
    if (sizes.empty()) return PackedAtlas{1, 1, {}};
    long long area = 0;
    int widest = 0, tallest = 0;
    for (const PackSize& size : sizes) {
        area += static_cast<long long>(size.width + padding) * (size.height + padding);
        widest = std::max(widest, size.width + 2 * padding);
        tallest = std::max(tallest, size.height + 2 * padding);
    }
    // Grow from the smallest square-ish power of two that could hold the area, widening before heightening.
    int width = NextPowerOfTwo(widest), height = NextPowerOfTwo(tallest);
    while (static_cast<long long>(width) * height < area) (width <= height ? width : height) *= 2;
    while (width <= maxSize && height <= maxSize) {
        if (auto positions = TryPack(sizes, padding, width, height)) {
            // Only what the rectangles use, and the padding after them, goes to memory: a page half full is
            // half the bytes in the GPU.
            int usedWidth = 0, usedHeight = 0;
            for (size_t i = 0; i < sizes.size(); ++i) {
                usedWidth = std::max(usedWidth, (*positions)[i].x + sizes[i].width + padding);
                usedHeight = std::max(usedHeight, (*positions)[i].y + sizes[i].height + padding);
            }
            return PackedAtlas{usedWidth, usedHeight, std::move(*positions)};
        }
        (width <= height ? width : height) *= 2;
    }
    return std::nullopt;
}

}  // namespace pack
