// PNG decoding with libpng, straight into the texture's buffer: no intermediate surface, no zero fill, no
// second copy. Every PNG colour type comes out as 8-bit RGBA.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/bundle/texture.h"

namespace engine {
namespace {

uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

struct Reader {
    platform::ByteView data;
    size_t offset = 0;
    char error[200] = {};
};

void ReadBytes(png_structp png, png_bytep out, size_t length) {
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    if (length > reader->data.size() - reader->offset) png_error(png, "the data ends early");
    std::memcpy(out, reader->data.data() + reader->offset, length);
    reader->offset += length;
}

void OnError(png_structp png, png_const_charp message) {
    auto* reader = static_cast<Reader*>(png_get_error_ptr(png));
    std::snprintf(reader->error, sizeof reader->error, "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp: this frame holds nothing with a destructor between setjmp and the jump.
// Returns false with `reader.error` set when the data does not decode.
bool ReadInto(Reader& reader, uint8_t* pixels, png_bytep* rows, uint32_t width, uint32_t height) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, OnError, OnWarning);
    if (!png) {
        std::snprintf(reader.error, sizeof reader.error, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, ReadBytes);
    png_set_user_limits(png, kMaxTextureSide, kMaxTextureSide);
    png_read_info(png, info);
    // Palette, grey and 16-bit images become 8-bit RGBA; transparency chunks become alpha.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_image_width(png, info) != width || png_get_image_height(png, info) != height ||
        png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
        png_error(png, "the image does not convert to 8-bit RGBA");
    }
    for (uint32_t y = 0; y < height; ++y) rows[y] = pixels + static_cast<size_t>(y) * width * 4;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

DecodedImage DecodePng(platform::ByteView png) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    if (png.size() < 24 || std::memcmp(png.data(), kSignature, 8) != 0 ||
        std::memcmp(png.data() + 12, "IHDR", 4) != 0) {
        throw std::runtime_error("the data is not a PNG image");
    }
    const uint32_t width = BigEndian32(png.data() + 16);
    const uint32_t height = BigEndian32(png.data() + 20);
    if (width == 0 || height == 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
        throw std::runtime_error("the PNG's size " + std::to_string(width) + "x" + std::to_string(height) +
                                 " is outside 1.." + std::to_string(kMaxTextureSide));
    }
    DecodedImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgba = PixelBuffer(static_cast<size_t>(width) * height * 4);
    std::vector<png_bytep> rows(height);
    Reader reader{png};
    if (!ReadInto(reader, image.rgba.Data(), rows.data(), width, height)) {
        throw std::runtime_error(std::string("the PNG does not decode: ") + reader.error);
    }
    return image;
}

}  // namespace engine
