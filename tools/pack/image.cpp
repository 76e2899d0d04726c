/*
 * Turns PNG and SVG sources into straight-alpha RGBA images, places them in larger images, and
 * encodes the result as PNG or as an LZ4 texture. Decoding and rasterising both end in the same
 * tightly packed Image, which the other functions take as input. Failures of the libraries are
 * thrown as exceptions and not returned. The LZ4 encoder starts its own threads but joins them
 * before it returns, so callers see an ordinary blocking call.
 */
#include "pack/image.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <lz4hc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/bundle/lz4_texture.h"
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
    image.rgba.assign(decoded.rgba.Data(), decoded.rgba.Data() + decoded.rgba.Size());
    return image;
}

namespace {

// Frees a C library's pointer when the scope ends, including when an exception leaves it. Copying
// one would free the pointer twice, so initialise it in place and never pass it by value.
template <class T, void (*Free)(T*)>
struct Owned {
    T* p = nullptr;
    ~Owned() {
        if (p) Free(p);
    }
};

// g_object_unref takes an untyped pointer, while Owned needs a function taking exactly
// RsvgHandle*.
void UnrefObject(RsvgHandle* handle) { g_object_unref(handle); }

}  // namespace

// Parses the SVG, settles its size in whole pixels, lets librsvg draw it into a Cairo surface and
// converts that surface to straight alpha.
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
    // Rounds up so a partly covered last column or row is kept: a width of 33 at scale 0.5 gives
    // 16.5 and so 17 pixels. SourceImageSize predicts the built size with the same rounding, so
    // the two must change together.
    const int w = static_cast<int>(std::ceil(width * scale));
    const int h = static_cast<int>(std::ceil(height * scale));
    if (w <= 0 || h <= 0 || w > engine::kMaxTextureSide || h > engine::kMaxTextureSide) {
        throw std::runtime_error("the SVG's rasterised size " + std::to_string(w) + "x" + std::to_string(h) +
                                 " is outside 1.." + std::to_string(engine::kMaxTextureSide));
    }
    Owned<cairo_surface_t, cairo_surface_destroy> surface{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)};
    Owned<cairo_t, cairo_destroy> cairo{cairo_create(surface.p)};
    // The scale reaches the drawing only through this viewport, which covers the whole rounded
    // surface.
    RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
    if (!rsvg_handle_render_document(handle.p, cairo.p, &viewport, &error)) {
        std::string why = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw std::runtime_error("the SVG does not render: " + why);
    }
    // Cairo requires a flush before the pixels are read directly, as drawing may still be pending.
    cairo_surface_flush(surface.p);

    // Cairo's ARGB32 is premultiplied, one native-endian 32-bit word per pixel.
    Image image(w, h);
    const uint8_t* data = cairo_image_surface_get_data(surface.p);
    const int stride = cairo_image_surface_get_stride(surface.p);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t pixel;
            // Rows are found by Cairo's stride, which may be larger than w * 4; the output rows
            // have no padding.
            std::memcpy(&pixel,
                        data + static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x) * 4, 4);
            const uint32_t a = pixel >> 24;
            uint8_t* out = &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            // Undoes the premultiplication, rounding to nearest: c = 64 with a = 128 gives (16320
            // + 64) / 128 = 128. Premultiplied colour never exceeds alpha, so the result stays
            // within 255. Alpha 0 has no colour to recover and would divide by zero.
            auto straight = [a](uint32_t c) {
                return a == 0 ? uint8_t{0} : static_cast<uint8_t>((c * 255 + a / 2) / a);
            };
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
    unsigned char* png =
        stbi_write_png_to_mem(image.rgba.data(), image.width * 4, image.width, image.height, 4, &length);
    if (!png) throw std::runtime_error("the image does not encode as PNG");
    // The buffer is stb's own allocation, so it is copied out and released with stb's matching
    // macro.
    engine::platform::Bytes bytes(png, png + length);
    STBIW_FREE(png);
    return bytes;
}

namespace {

// Writes the lowest byte first whatever the host's byte order: 0x0102 becomes 02 01 00 00. `out`
// must already hold at + 4 bytes.
void PutLittleEndian32(engine::platform::Bytes& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

// The output is the magic, width, height and rows per slice at offsets 0, 4, 8 and 12, then from
// the end of the header one 32-bit compressed size per slice, then the slices in order. Slices are
// compressed independently of each other, which is what allows the threads.
engine::platform::Bytes EncodeLz4Texture(const Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        throw std::runtime_error("the image is empty or does not match its size");
    }
    const uint32_t sliceRows = engine::Lz4TextureSliceRows(image.width);
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    // Rounds up so the last slice may be short: 100 rows in slices of 32 give 131 / 32 = 4 slices,
    // the last with 4 rows.
    const size_t count = (static_cast<size_t>(image.height) + sliceRows - 1) / sliceRows;
    std::vector<std::vector<char>> slices(count);
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        // Each thread claims the next index from the atomic counter and writes only that element
        // of `slices`, which is sized beforehand and never grows. That is why no lock is needed.
        for (size_t i = next++; i < count; i = next++) {
            const size_t firstRow = i * sliceRows;
            const int bytes = static_cast<int>(std::min<size_t>(sliceRows, image.height - firstRow) * rowBytes);
            std::vector<char>& out = slices[i];
            out.resize(static_cast<size_t>(LZ4_compressBound(bytes)));
            const int written = LZ4_compress_HC(reinterpret_cast<const char*>(image.rgba.data() + firstRow * rowBytes),
                                                out.data(), bytes, static_cast<int>(out.size()), LZ4HC_CLEVEL_DEFAULT);
            // The failure is only flagged here, because an exception leaving a std::thread ends
            // the process; the calling thread throws after the joins.
            if (written <= 0) failed = true;
            out.resize(written > 0 ? static_cast<size_t>(written) : 0);
        }
    };
    std::vector<std::thread> helpers;
    // hardware_concurrency may return 0, hence the minimum of 1. The calling thread is one of the
    // workers, so the loop below starts one helper fewer.
    const size_t threads = std::min<size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
    for (size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
    if (failed) throw std::runtime_error("the image does not compress with LZ4");

    size_t total = engine::kLz4TextureHeaderBytes + count * 4;
    for (const auto& slice : slices) total += slice.size();
    engine::platform::Bytes out(total);
    std::memcpy(out.data(), engine::kLz4TextureMagic, 4);
    PutLittleEndian32(out, 4, static_cast<uint32_t>(image.width));
    PutLittleEndian32(out, 8, static_cast<uint32_t>(image.height));
    PutLittleEndian32(out, 12, sliceRows);
    // Slice data begins right after the size table, so this offset must agree with the sum that
    // sized `out`.
    size_t at = engine::kLz4TextureHeaderBytes + count * 4;
    for (size_t i = 0; i < count; ++i) {
        PutLittleEndian32(out, engine::kLz4TextureHeaderBytes + i * 4, static_cast<uint32_t>(slices[i].size()));
        std::memcpy(out.data() + at, slices[i].data(), slices[i].size());
        at += slices[i].size();
    }
    return out;
}

// Looks only at the fourth byte of each pixel and stops at the first one below 255. An image
// without pixels counts as opaque.
bool IsOpaque(const Image& image) {
    for (size_t i = 3; i < image.rgba.size(); i += 4) {
        if (image.rgba[i] != 255) return false;
    }
    return true;
}

void Blit(const Image& source, Image& target, int x, int y) {
    // Checked before anything is copied, since the memcpy below has no bounds of its own. Touching
    // the edge is allowed: 10 pixels at x = 6 fit a target 16 wide.
    if (x < 0 || y < 0 || x + source.width > target.width || y + source.height > target.height) {
        throw std::logic_error("an image placed outside its atlas");
    }
    const size_t row = static_cast<size_t>(source.width) * 4;
    for (int line = 0; line < source.height; ++line) {
        std::memcpy(
            &target.rgba[(static_cast<size_t>(y + line) * static_cast<size_t>(target.width) + static_cast<size_t>(x)) *
                         4],
            &source.rgba[static_cast<size_t>(line) * row], row);
    }
}

}  // namespace pack
