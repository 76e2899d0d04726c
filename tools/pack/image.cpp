/*
 * Turns PNG and SVG bytes into pixel buffers, pixel buffers into PNG bytes, and copies one buffer
 * into another. All of them share one layout: packed rows of four bytes per pixel with straight
 * alpha. An SVG is drawn by librsvg onto a cairo surface, whose premultiplied pixels are then
 * converted to that layout. Failures leave as exceptions.
 */
#include "pack/image.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/bundle/texture.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace pack {

Image DecodePngImage(engine::platform::ByteView png) {
    engine::DecodedImage decoded = engine::DecodePng(png);
    Image image;
    image.width = decoded.width;
    image.height = decoded.height;
    image.rgba = std::move(decoded.rgba);
    return image;
}

namespace {

// Frees a C library's handle when the scope ends, so the throws in RasteriseSvg release whatever
// was made before them. Must not be copied, as both copies would free the same pointer.
template <class T, void (*Free)(T*)>
struct Owned {
    T* p = nullptr;
    ~Owned() {
        if (p) Free(p);
    }
};

// g_object_unref takes an untyped pointer, so it needs this wrapper to fit the Free parameter.
void UnrefObject(RsvgHandle* handle) { g_object_unref(handle); }

}  // namespace

Image RasteriseSvg(engine::platform::ByteView svg, float scale) {
    GError* error = nullptr;
    Owned<RsvgHandle, UnrefObject> handle{rsvg_handle_new_from_data(svg.data(), svg.size(), &error)};
    if (!handle.p) {
        // The message belongs to the GError, so it is copied before the error is freed.
        std::string why = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw std::runtime_error("the SVG does not parse: " + why);
    }
    gdouble width = 0, height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.p, &width, &height)) {
        // Sizes in percent need a viewport; the view box gives the picture's own size then.
        gboolean hasWidth, hasHeight, hasViewBox;
        RsvgLength w, h;
        RsvgRectangle viewBox;
        rsvg_handle_get_intrinsic_dimensions(handle.p, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &viewBox);
        if (!hasViewBox) throw std::runtime_error("the SVG has no size in pixels (set width and height, or a viewBox)");
        width = viewBox.width;
        height = viewBox.height;
    }
    // Rounded up so that a fractional last column or row still gets a pixel: 33 wide at scale 0.5
    // is 16.5 and becomes 17. The range is checked before a surface of that size is allocated.
    const int w = static_cast<int>(std::ceil(width * scale));
    const int h = static_cast<int>(std::ceil(height * scale));
    if (w <= 0 || h <= 0 || w > engine::kMaxTextureSide || h > engine::kMaxTextureSide) {
        throw std::runtime_error("the SVG's rasterised size " + std::to_string(w) + "x" + std::to_string(h) +
                                 " is outside 1.." + std::to_string(engine::kMaxTextureSide));
    }
    Owned<cairo_surface_t, cairo_surface_destroy> surface{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)};
    Owned<cairo_t, cairo_destroy> cairo{cairo_create(surface.p)};
    // The document is fitted to this viewport, which already contains the scale, so the cairo
    // context must not be scaled as well.
    RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
    if (!rsvg_handle_render_document(handle.p, cairo.p, &viewport, &error)) {
        std::string why = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw std::runtime_error("the SVG does not render: " + why);
    }
    // Drawing that is still pending must reach the surface's memory before the pixels are read
    // directly.
    cairo_surface_flush(surface.p);

    // Cairo's ARGB32 is premultiplied, one native-endian 32-bit word per pixel.
    Image image(w, h);
    const uint8_t* data = cairo_image_surface_get_data(surface.p);
    // Cairo decides how many bytes a row takes, so source rows are stepped by its stride, while
    // the target rows are packed at w * 4.
    const int stride = cairo_image_surface_get_stride(surface.p);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t pixel;
            // Copying the pixel into a 32-bit word lets the shifts below pick the channels on
            // either byte order.
            std::memcpy(&pixel, data + static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x) * 4, 4);
            const uint32_t a = pixel >> 24;
            uint8_t* out = &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            // Undoes the premultiplication, rounding to nearest: c = 64 at a = 128 gives (16320 +
            // 64) / 128 = 128. A channel is at most a, so the result stays within 255. Full
            // transparency would divide by zero and becomes black.
            auto straight = [a](uint32_t c) { return a == 0 ? uint8_t{0} : static_cast<uint8_t>((c * 255 + a / 2) / a); };
            out[0] = straight((pixel >> 16) & 0xFF);
            out[1] = straight((pixel >> 8) & 0xFF);
            out[2] = straight(pixel & 0xFF);
            out[3] = static_cast<uint8_t>(a);
        }
    }
    return image;
}

engine::platform::Bytes EncodePng(const Image& image) {
    int length = 0;
    unsigned char* png = stbi_write_png_to_mem(image.rgba.data(), image.width * 4, image.width, image.height, 4, &length);
    if (!png) throw std::runtime_error("the image does not encode as PNG");
    // The encoder's buffer belongs to the caller, so it is copied out and then released with stb's
    // own free macro.
    engine::platform::Bytes bytes(png, png + length);
    STBIW_FREE(png);
    return bytes;
}

void Blit(const Image& source, Image& target, int x, int y) {
    // Guards the raw copies below: a source 10 wide at x = 5 needs a target at least 15 wide. It
    // is a logic_error because the caller computed the position.
    if (x < 0 || y < 0 || x + source.width > target.width || y + source.height > target.height) {
        throw std::logic_error("an image placed outside its atlas");
    }
    const size_t row = static_cast<size_t>(source.width) * 4;
    // Goes row by row because the two images differ in width. Pixels are replaced, alpha included,
    // with no blending.
    for (int line = 0; line < source.height; ++line) {
        std::memcpy(&target.rgba[(static_cast<size_t>(y + line) * static_cast<size_t>(target.width) + static_cast<size_t>(x)) * 4],
                    &source.rgba[static_cast<size_t>(line) * row], row);
    }
}

}  // namespace pack
