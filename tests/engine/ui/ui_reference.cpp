/*
 * Fixes the reference folder and the output folder for UI frames and leaves the comparison itself
 * to the shared test helper.
 */
#include "ui_reference.h"

#include "support/reference_image.h"

namespace ui_test {

void ExpectMatchesReference(const engine::render::Bitmap& actual, const std::string& name, int tolerance) {
    test::ExpectMatchesReference(
        actual, std::filesystem::path(FINDSCAPE_SOURCE_DIR) / "tests/engine/ui/reference" / (name + ".png"),
        test::TestOutputFolder("ui"), name, tolerance);
}

}  // namespace ui_test
