#include "pack/image_size.h"

#include <librsvg/rsvg.h>

#include <cmath>

namespace pack {

std::optional<std::pair<int, int>> SourceImageSize(const SourceAsset& source, engine::platform::ByteView bytes) {
    if (source.format == "png") {
        // The signature, then IHDR: its width and height are the first two big-endian words.
        if (bytes.size() < 24) return std::nullopt;
        auto word = [&](size_t at) {
            return static_cast<int>((uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
                                    (uint32_t{bytes[at + 2]} << 8) | uint32_t{bytes[at + 3]});
        };
        return std::pair{word(16), word(20)};
    }
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(bytes.data(), bytes.size(), &error);
    if (!handle) {
        if (error) g_error_free(error);
        return std::nullopt;
    }
    gdouble width = 0, height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) {
        // Sizes in percent need a viewport; the view box gives the picture's own size then.
        gboolean hasWidth, hasHeight, hasViewBox;
        RsvgLength w, h;
        RsvgRectangle viewBox;
        rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &viewBox);
        width = hasViewBox ? viewBox.width : 0;
        height = hasViewBox ? viewBox.height : 0;
    }
    g_object_unref(handle);
    const int w = static_cast<int>(std::ceil(width * source.sprite.scale));
    const int h = static_cast<int>(std::ceil(height * source.sprite.scale));
    if (w <= 0 || h <= 0) return std::nullopt;
    return std::pair{w, h};
}

}  // namespace pack
