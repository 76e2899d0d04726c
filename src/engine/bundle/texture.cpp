/*
 * Ties pixel data to the size claimed for it and picks the decoder for a stored encoding. Both
 * constructors throw when the byte count does not match, so while the buffer is held, an offset
 * computed from width and height lies inside it. Loaded textures are passed on through one
 * process-wide handler, and a notification without a handler does nothing.
 */
#include "engine/bundle/texture.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/bundle/lz4_texture.h"

namespace engine {

namespace {

// A negative side gives 0, which an empty buffer would match, so the constructors test the signs
// themselves.
size_t PixelBytes(int width, int height) {
    if (width < 0 || height < 0) return 0;
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

[[noreturn]] void SizeMismatch(int width, int height) {
    throw std::invalid_argument("texture pixels do not match its size " + std::to_string(width) + "x" +
                                std::to_string(height));
}

}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba) : width_(width), height_(height) {
    if (width < 0 || height < 0 || rgba.size() != PixelBytes(width, height)) SizeMismatch(width, height);
    pixels_ = PixelBuffer(rgba.size());
    std::copy(rgba.begin(), rgba.end(), pixels_.Data());
}

Texture::Texture(int width, int height, PixelBuffer rgba) : width_(width), height_(height), pixels_(std::move(rgba)) {
    // Reads pixels_, since rgba has already been moved from.
    if (width < 0 || height < 0 || pixels_.Size() != PixelBytes(width, height)) SizeMismatch(width, height);
}

uint8_t Texture::AlphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.Size() == 0) return 0;
    // Width 4, pixel (1, 2): (2 * 4 + 1) * 4 + 3 = 39, the last byte of the tenth pixel.
    return pixels_.Data()[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4 + 3];
}

void Texture::DestroyNow() {
    pixels_.Free();
    Object::DestroyNow();
}

namespace {

// Built on first use, so a handler can be set even from another file's static initialisation.
std::function<void(Texture&)>& LoadedHandler() {
    static std::function<void(Texture&)> handler;
    return handler;
}

}  // namespace

void SetTextureLoadedHandler(std::function<void(Texture&)> handler) { LoadedHandler() = std::move(handler); }

void NotifyTextureLoaded(Texture& texture) {
    if (LoadedHandler()) LoadedHandler()(texture);
}

std::string_view TextureEncodingName(TextureEncoding encoding) {
    return encoding == TextureEncoding::Lz4Rgba ? "rgba-lz4" : "png";
}

DecodedImage DecodeTexture(platform::ByteView data, TextureEncoding encoding) {
    return encoding == TextureEncoding::Lz4Rgba ? DecodeLz4Texture(data) : DecodePng(data);
}

}  // namespace engine
