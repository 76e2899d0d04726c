/*
 * Saves screenshots at full size and compares a copy shrunk to a quarter of the width and height
 * with a stored picture. The full frame is written first, whatever the comparison finds, and its
 * path is added to the failure message so that a mismatch leads to the large picture.
 */
#include "screen_reference.h"

#include "support/reference_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace screens_test {

using engine::render::Bitmap;

namespace {

std::filesystem::path OutputFolder() { return test::TestOutputFolder("screens"); }

}  // namespace

Bitmap QuarterSize(const Bitmap& frame) {
    // Whole-number division: 1080 x 1920 becomes 270 x 480. Up to three left-over columns or rows
    // at the far edges are dropped, which keeps the reads below inside the frame.
    Bitmap out(frame.width / 4, frame.height / 4);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < 4; ++dy) {
                for (int dx = 0; dx < 4; ++dx) {
                    const uint8_t* p = frame.Pixel(x * 4 + dx, y * 4 + dy);
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            }
            uint8_t* q = out.Pixel(x, y);
            // Adding 8, half of 16, rounds to the nearest value: a sum of 40 gives 3, not 2. The
            // largest sum, 16 x 255 = 4080, gives 255 and still fits a byte.
            for (int c = 0; c < 4; ++c) q[c] = static_cast<uint8_t>((sum[c] + 8) / 16);
        }
    }
    return out;
}

std::string WriteFrame(const Bitmap& frame, const std::string& name) {
    const std::filesystem::path path = OutputFolder() / (name + ".png");
    engine::render::WritePng(path, frame);
    return path.string();
}

void ExpectMatchesReference(const Bitmap& frame, const std::string& name, int tolerance) {
    const std::string framePath = WriteFrame(frame, name);
    test::ExpectMatchesReference(QuarterSize(frame),
                                 std::filesystem::path(FINDSCAPE_SOURCE_DIR) / "tests/screens/reference" /
                                     (name + ".png"),
                                 OutputFolder(), name, tolerance, "\n  frame:     " + framePath);
}

}  // namespace screens_test
