/*
 * Moves RGBA pixels between a Bitmap and PNG files. Writing lends the pixel vector to an SDL
 * surface that SDL_image encodes; reading loads the whole file, has DecodePng unpack it and copies
 * the result into a vector the Bitmap owns. The failures checked here are thrown as
 * std::runtime_error with the path in the message.
 */
#include "engine/render/bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "engine/bundle/texture.h"

namespace engine::render {

void WritePng(const std::filesystem::path& path, const Bitmap& bitmap) {
    // The pixel count must match the size exactly, because the surface below trusts width and
    // height: a 2 by 3 bitmap needs 24 bytes.
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.rgba.size() != static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height) * 4) {
        throw std::runtime_error("cannot write " + path.string() + ": the image is empty");
    }
    std::error_code ec;
    // The error code keeps a failed mkdir from throwing here; the save then fails and reports it.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // The surface only borrows the pixels; SDL_image needs no SDL_Init for this.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(bitmap.rgba.data()), bitmap.width, bitmap.height, 32,
                                           bitmap.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) throw std::runtime_error("cannot write " + path.string() + ": " + SDL_GetError());
    const int result = IMG_SavePNG(surface, path.string().c_str());
    // Freed before the result is tested, so the throw does not leak the surface.
    SDL_FreeSurface(surface);
    if (result != 0) throw std::runtime_error("cannot write " + path.string() + ": " + IMG_GetError());
}

Bitmap ReadPng(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    platform::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DecodedImage image;
    try {
        image = DecodePng(bytes);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(path.string() + ": " + e.what());
    }
    Bitmap out;
    out.width = image.width;
    out.height = image.height;
    out.rgba.assign(image.rgba.Data(), image.rgba.Data() + image.rgba.Size());
    return out;
}

}  // namespace engine::render
