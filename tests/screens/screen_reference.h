#pragma once
// Screenshots of the screens: the full frame written to the build's test-output/screens folder for looking
// at, and a quarter-size copy compared with tests/screens/reference/<name>.png.

#include <string>

#include "engine/render/bitmap.h"

namespace screens_test {

// Writes <name>.png (the frame), then compares its quarter-size copy with the reference, allowing
// `tolerance` per channel. On a mismatch it writes <name>.actual.png and <name>.diff.png beside the frame
// and fails naming them. With FINDSCAPE_UPDATE_REFERENCES=1 it writes the reference instead.
void ExpectMatchesReference(const engine::render::Bitmap& frame, const std::string& name, int tolerance = 6);

// Writes <name>.png (the frame) into the output folder and returns its path.
std::string WriteFrame(const engine::render::Bitmap& frame, const std::string& name);

}  // namespace screens_test
