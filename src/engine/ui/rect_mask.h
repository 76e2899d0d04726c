#pragma once
// RectMask: clips the drawing of everything under its node to its rectangle (as an axis-aligned box on the
// screen), and pointers outside it do not reach what it clips. Masks nest: the clip is where all of them
// overlap. A nested canvas with its own sorting starts without clip.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registration.h"

namespace engine::ui {

class RectMask : public Component {
public:
    // The rectangle in screen space, for a canvas whose world-to-screen matrix is `canvasToScreen`.
    Rect ScreenRect(const Affine2D& canvasToScreen) const;

    static void Register(Registration<RectMask>& r);
};

}  // namespace engine::ui
