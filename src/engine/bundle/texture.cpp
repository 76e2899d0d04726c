/*
 * Decodes PNG bytes into tightly packed RGBA rows and holds such pixels as a Texture. DecodePng
 * reads the size from the header first, lets SDL_image decode, converts other pixel layouts to
 * RGBA and copies the rows out. Its DecodedImage has the layout the Texture constructor checks
 * for: width * height * 4 bytes with no padding.
 */
#include "engine/bundle/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace engine {

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
    // The signs are tested first because a negative side turns into a huge number when cast, and
    // -1 by 0 would even match an empty vector. The size is taken from pixels_, as rgba has been
    // moved from by now. A zero side with no pixels is accepted.
    if (width < 0 || height < 0 || pixels_.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        throw std::invalid_argument("texture pixels do not match its size " + std::to_string(width) + "x" +
                                    std::to_string(height));
    }
}

uint8_t Texture::AlphaAt(int x, int y) const {
    // The empty test matters after DestroyNow, which drops the pixels but leaves width_ and
    // height_ as they were.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return 0;
    // Four bytes per pixel with alpha last: in a texture 4 wide, pixel (2, 1) has its alpha at (1
    // * 4 + 2) * 4 + 3 = 27.
    return pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4 + 3];
}

void Texture::DestroyNow() {
    // Swapping with an empty temporary gives the memory back, while clear() would keep the
    // capacity.
    std::vector<uint8_t>().swap(pixels_);
    Object::DestroyNow();
}

namespace {

// PNG stores its integers high byte first, so the bytes 0, 0, 2, 128 read as 640 whatever the
// machine's byte order.
uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

DecodedImage DecodePng(platform::ByteView png) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    if (png.size() < 24 || std::memcmp(png.data(), kSignature, 8) != 0 || std::memcmp(png.data() + 12, "IHDR", 4) != 0) {
        throw std::runtime_error("the data is not a PNG image");
    }
    // The width follows 8 signature bytes, 4 of chunk length and 4 of chunk type, hence offset 16;
    // the 24-byte minimum above covers both sides.
    const uint32_t width = BigEndian32(png.data() + 16);
    const uint32_t height = BigEndian32(png.data() + 20);
    if (width == 0 || height == 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
        throw std::runtime_error("the PNG's size " + std::to_string(width) + "x" + std::to_string(height) +
                                 " is outside 1.." + std::to_string(kMaxTextureSide));
    }

    // SDL_image loads its PNG support on first use; that must not race between decoding threads.
    static std::once_flag initOnce;
    std::call_once(initOnce, [] { IMG_Init(IMG_INIT_PNG); });

    SDL_RWops* stream = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
    if (!stream) throw std::runtime_error(std::string("cannot read the PNG: ") + SDL_GetError());
    SurfacePtr decoded(IMG_LoadPNG_RW(stream));
    // The surface owns its pixels, so the stream can go before the result is tested, and is closed
    // on failure too.
    SDL_RWclose(stream);
    if (!decoded) throw std::runtime_error(std::string("the PNG does not decode: ") + SDL_GetError());
    // Most PNGs with alpha decode straight to RGBA; others (RGB, grey, palette) are converted.
    SurfacePtr rgba;
    // RGBA32 means the bytes R, G, B, A in memory order on either endianness, which is the order
    // AlphaAt relies on.
    if (decoded->format->format == SDL_PIXELFORMAT_RGBA32) {
        rgba = std::move(decoded);
    } else {
        rgba.reset(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!rgba) throw std::runtime_error(std::string("the PNG's pixels do not convert to RGBA: ") + SDL_GetError());
    }

    DecodedImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    image.rgba.resize(rowBytes * static_cast<size_t>(rgba->h));
    const bool locked = SDL_MUSTLOCK(rgba.get());
    if (locked) SDL_LockSurface(rgba.get());
    const auto* source = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one at a time because a surface's pitch may be larger than width * 4;
        // the padding stays behind.
        std::memcpy(image.rgba.data() + rowBytes * static_cast<size_t>(y), source + static_cast<size_t>(rgba->pitch) * y,
                    rowBytes);
    }
    if (locked) SDL_UnlockSurface(rgba.get());
    return image;
}

}  // namespace engine
