#pragma once
// Pictures compared with reference PNGs stored in the tests. A mismatch writes the actual picture and a
// difference picture (mismatches in red over a faint grey of the reference) into the build's test-output
// folder, never the source tree, and fails naming them. FINDSCAPE_UPDATE_REFERENCES=1 writes the reference
// instead (look at it before committing it).

#include <filesystem>
#include <string>

#include "engine/render/bitmap.h"

namespace test {

// Averages every 4 x 4 block of pixels into one: screens are compared at a quarter of their size.
engine::render::Bitmap QuarterSize(const engine::render::Bitmap& frame);

// <build>/test-output/<area>: next to the test program.
std::filesystem::path TestOutputFolder(const std::string& area);

// Compares `actual` with the PNG at `reference`, allowing `tolerance` per channel; the files of a mismatch go
// into `outputFolder` as <name>.actual.png and <name>.diff.png. `note` is added to the failure message.
void ExpectMatchesReference(const engine::render::Bitmap& actual, const std::filesystem::path& reference,
                            const std::filesystem::path& outputFolder, const std::string& name, int tolerance,
                            const std::string& note = {});

}  // namespace test
