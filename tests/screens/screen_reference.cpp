/*
 * Writes frames as PNG files into the test output folder and compares them with stored pictures.
 * ExpectMatchesReference calls WriteFrame before comparing, so the full-size frame is on disk, and
 * its path in the failure message, however the comparison ends.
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

std::string WriteFrame(const Bitmap& frame, const std::string& name) {
    const std::filesystem::path path = OutputFolder() / (name + ".png");
    engine::render::WritePng(path, frame);
    return path.string();
}

void ExpectMatchesReference(const Bitmap& frame, const std::string& name, int tolerance) {
    const std::string framePath = WriteFrame(frame, name);
    test::ExpectMatchesReference(
        test::QuarterSize(frame),
        std::filesystem::path(FINDSCAPE_SOURCE_DIR) / "tests/screens/reference" / (name + ".png"), OutputFolder(), name,
        tolerance, "\n  frame:     " + framePath);
}

}  // namespace screens_test
