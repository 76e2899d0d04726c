#include "screen_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace screens_test {

using engine::render::Bitmap;

namespace {

// Next to the test program: <build>/test-output/screens, never the source tree.
std::filesystem::path OutputFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::filesystem::path base = ec ? std::filesystem::current_path() : exe.parent_path().parent_path();
    return base / "test-output" / "screens";
}

}  // namespace

Bitmap QuarterSize(const Bitmap& frame) {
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
    const Bitmap actual = QuarterSize(frame);
    const auto reference =
        std::filesystem::path(FINDSCAPE_SOURCE_DIR) / "tests/screens/reference" / (name + ".png");
    if (const char* update = std::getenv("FINDSCAPE_UPDATE_REFERENCES");
        update && std::string(update) == "1") {
        engine::render::WritePng(reference, actual);
        std::cout << "wrote the reference " << reference << "\n";
        return;
    }
    Bitmap expected;
    try {
        expected = engine::render::ReadPng(reference);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "no reference picture: " << e.what() << " (FINDSCAPE_UPDATE_REFERENCES=1 makes it)";
        return;
    }
    const std::filesystem::path actualPath = OutputFolder() / (name + ".actual.png");
    if (expected.width != actual.width || expected.height != actual.height) {
        engine::render::WritePng(actualPath, actual);
        ADD_FAILURE() << name << ": the size is " << actual.width << "x" << actual.height
                      << ", the reference's " << expected.width << "x" << expected.height
                      << "\n  actual: " << actualPath;
        return;
    }
    int mismatched = 0, worst = 0;
    Bitmap diff(actual.width, actual.height);
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            const uint8_t* a = actual.Pixel(x, y);
            const uint8_t* e = expected.Pixel(x, y);
            int d = 0;
            for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(a[c] - e[c]));
            worst = std::max(worst, d);
            uint8_t* out = diff.Pixel(x, y);
            if (d > tolerance) {
                ++mismatched;
                out[0] = 255, out[1] = 0, out[2] = 0;
            } else {
                out[0] = out[1] = out[2] = static_cast<uint8_t>((e[0] + e[1] + e[2]) / 12);
            }
            out[3] = 255;
        }
    }
    if (mismatched == 0) return;
    const std::filesystem::path diffPath = OutputFolder() / (name + ".diff.png");
    engine::render::WritePng(actualPath, actual);
    engine::render::WritePng(diffPath, diff);
    ADD_FAILURE() << name << ": " << mismatched << " pixels differ by more than " << tolerance << " (worst "
                  << worst << ")\n  reference: " << reference << "\n  actual:    " << actualPath
                  << "\n  diff:      " << diffPath << "\n  frame:     " << framePath;
}

}  // namespace screens_test
