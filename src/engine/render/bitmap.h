#pragma once
// Bitmap: 8-bit RGBA pixels in memory, rows from the top down; what headless frames are read back into and what
// screenshots are written from.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine::render {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}

    uint8_t* Pixel(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4; }
    const uint8_t* Pixel(int x, int y) const {
        return rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
    }
};

// Writes the bitmap as a PNG file, making its folder. Throws std::runtime_error saying why it could not.
void WritePng(const std::filesystem::path& path, const Bitmap& bitmap);
// Reads a PNG file. Throws std::runtime_error when it is missing or does not decode.
Bitmap ReadPng(const std::filesystem::path& path);

}  // namespace engine::render
