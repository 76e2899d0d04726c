#pragma once
// Frames of the UI drawn by the surface renderer, compared with reference pictures in
// tests/engine/ui/reference, as the render tests compare theirs.

#include <string>

#include "engine/render/bitmap.h"

namespace ui_test {

// Compares `actual` with reference/<name>.png, allowing `tolerance` per channel. On a mismatch it writes
// <name>.actual.png and <name>.diff.png into the build's test-output/ui folder and fails naming them. With
// FINDSCAPE_UPDATE_REFERENCES=1 it writes the reference instead.
void ExpectMatchesReference(const engine::render::Bitmap& actual, const std::string& name, int tolerance = 3);

}  // namespace ui_test
