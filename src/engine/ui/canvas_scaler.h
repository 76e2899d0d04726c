#pragma once
// CanvasScaler: sets the scale factor of the root canvas on its node from the screen size.
//   - ConstantPixelSize: the factor is `scaleFactor`; a canvas unit is that many pixels.
//   - ScaleWithScreenSize: the canvas keeps the proportions of `referenceResolution`:
//       MatchWidthOrHeight  2 ^ lerp(log2(screen.x / ref.x), log2(screen.y / ref.y), matchWidthOrHeight),
//                           so 0 keeps the reference width, 1 the reference height;
//       Expand              the smaller of the two ratios (the whole reference area stays visible);
//       Shrink              the larger (the reference area fills the screen).

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registration.h"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Component {
public:
    ScaleMode UiScaleMode() const { return uiScaleMode_; }
    void SetUiScaleMode(ScaleMode mode) { uiScaleMode_ = mode; }
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor) { scaleFactor_ = factor; }
    Vector2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 resolution) { referenceResolution_ = resolution; }
    ScreenMatchMode GetScreenMatchMode() const { return screenMatchMode_; }
    void SetScreenMatchMode(ScreenMatchMode mode) { screenMatchMode_ = mode; }
    float MatchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float match) { matchWidthOrHeight_ = mathf::Clamp01(match); }

    // The canvas scale factor for a screen of this size (always above 0).
    float ScaleFactorFor(Vector2 screen) const;

    static void Register(Registration<CanvasScaler>& r);

private:
    ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1;
    Vector2 referenceResolution_{800, 600};
    ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight_ = 0;
};

}  // namespace engine::ui
