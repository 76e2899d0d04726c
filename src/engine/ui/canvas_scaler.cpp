/*
 * Turns a screen size into a canvas scale factor, falling back to 1 for results that are zero,
 * negative or not finite.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
    float factor = scaleFactor_;
    if (uiScaleMode_ == ScaleMode::ScaleWithScreenSize && referenceResolution_.x > 0 && referenceResolution_.y > 0 &&
        screen.x > 0 && screen.y > 0) {
        const float wide = screen.x / referenceResolution_.x;
        const float high = screen.y / referenceResolution_.y;
        switch (screenMatchMode_) {
            case ScreenMatchMode::MatchWidthOrHeight:
                // Blending logarithms treats doubling and halving evenly: ratios 4 and 1 at match
                // 0.5 give 2, where a plain average would give 2.5.
                factor = std::pow(2.f, mathf::Lerp(std::log2(wide), std::log2(high), matchWidthOrHeight_));
                break;
            case ScreenMatchMode::Expand:
                factor = std::min(wide, high);
                break;
            case ScreenMatchMode::Shrink:
                factor = std::max(wide, high);
                break;
        }
    }
    return factor > 0 && std::isfinite(factor) ? factor : 1.f;
}

}  // namespace engine::ui
