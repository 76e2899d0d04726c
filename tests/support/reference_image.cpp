/*
 * Shrinks frames, picks the folder for test pictures and compares a picture with a stored PNG
 * pixel by pixel. A comparison either rewrites the reference and stops, or reads it and fills a
 * difference picture while counting the pixels beyond the tolerance. Files are written and a
 * failure recorded once a mismatch is known. Failures are added without throwing, so the calling
 * test runs on after them.
 */
#include "support/reference_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace test {

// Integer division drops a remainder: a frame 1283 pixels wide gives 320 columns and its last
// three pixel columns are ignored. A side under 4 pixels gives an empty picture.
engine::render::Bitmap QuarterSize(const engine::render::Bitmap& frame) {
    engine::render::Bitmap out(frame.width / 4, frame.height / 4);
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
            // Adding 8, half of the 16 pixels summed, rounds to the nearest value: a sum of 40
            // gives 3. The largest sum, 16 * 255 = 4080, gives 255, so the cast loses nothing.
            for (int c = 0; c < 4; ++c) q[c] = static_cast<uint8_t>((sum[c] + 8) / 16);
        }
    }
    return out;
}

using engine::render::Bitmap;

// On Linux /proc/self/exe links to the running program. Two steps up drop the program's name and
// its folder, so /b/tests/run gives /b/test-output/area. If the link can't be read, the current
// folder is the base. The folder is not created here.
std::filesystem::path TestOutputFolder(const std::string& area) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::filesystem::path base = ec ? std::filesystem::current_path() : exe.parent_path().parent_path();
    return base / "test-output" / area;
}

void ExpectMatchesReference(const Bitmap& actual, const std::filesystem::path& reference,
                            const std::filesystem::path& outputFolder, const std::string& name, int tolerance,
                            const std::string& note) {
    // The update comes before the reference is read, so it also works when there is none yet.
    // Values other than exactly "1" leave the comparison on.
    if (const char* update = std::getenv("FINDSCAPE_UPDATE_REFERENCES"); update && std::string(update) == "1") {
        engine::render::WritePng(reference, actual);
        std::cout << "wrote the reference " << reference << "\n";
        return;
    }
    Bitmap expected;
    try {
        expected = engine::render::ReadPng(reference);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "no reference picture: " << e.what()
                      << " (run with FINDSCAPE_UPDATE_REFERENCES=1 to make it, then look at it)";
        return;
    }

    int mismatched = 0, worst = 0;
    Bitmap diff(actual.width, actual.height);
    // The loops index both pictures with the same x and y, so they may run only when the sizes
    // agree.
    const bool sameSize = expected.width == actual.width && expected.height == actual.height;
    if (sameSize) {
        for (int y = 0; y < actual.height; ++y) {
            for (int x = 0; x < actual.width; ++x) {
                const uint8_t* a = actual.Pixel(x, y);
                const uint8_t* e = expected.Pixel(x, y);
                int d = 0;
                // A pixel's difference is that of its worst channel, alpha included: channel
                // differences of 3, 10, 0 and 1 count as 10.
                for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(a[c] - e[c]));
                worst = std::max(worst, d);
                uint8_t* out = diff.Pixel(x, y);
                const auto level = static_cast<uint8_t>(std::min(255, d * 8));
                if (d > tolerance) {
                    ++mismatched;
                    out[0] = 255, out[1] = 0, out[2] = 0;
                } else {
                    // Dividing the sum of three channels by 12 leaves a quarter of their average:
                    // white becomes 63. A tolerated difference of 2 adds 16 to that, so it shows
                    // as 79.
                    out[0] = out[1] = out[2] = static_cast<uint8_t>((e[0] + e[1] + e[2]) / 12 + level);
                }
                out[3] = 255;
            }
        }
        // Pictures of different sizes skip this return, because their mismatch count is still 0
        // although they don't match.
        if (mismatched == 0) return;
    }

    const std::filesystem::path actualPath = outputFolder / (name + ".actual.png");
    const std::filesystem::path diffPath = outputFolder / (name + ".diff.png");
    engine::render::WritePng(actualPath, actual);
    std::ostringstream why;
    if (sameSize) {
        // The difference picture was filled only for equal sizes, so it is written and named in
        // the message only then.
        engine::render::WritePng(diffPath, diff);
        why << mismatched << " pixels differ by more than " << tolerance << " (worst " << worst << ")";
    } else {
        why << "the size is " << actual.width << "x" << actual.height << ", the reference's " << expected.width << "x"
            << expected.height;
    }
    ADD_FAILURE() << name << ": " << why.str() << "\n  reference: " << reference << "\n  actual:    " << actualPath
                  << (sameSize ? "\n  diff:      " + diffPath.string() : std::string()) << note;
}

}  // namespace test
