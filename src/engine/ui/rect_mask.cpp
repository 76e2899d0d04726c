/*
 * Finds the screen box of the node's rectangle from the extremes of its four transformed corners,
 * so a rotated rectangle yields the upright box around it.
 */
#include "engine/ui/rect_mask.h"

#include <algorithm>

#include "engine/core/node.h"

namespace engine::ui {

Rect RectMask::ScreenRect(const Affine2D& canvasToScreen) const {
    RectTransform* rt = GetNode()->GetRectTransform();
    if (!rt) return {};
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = canvasToScreen.MultiplyPoint(corners[i]);
        // The first corner seeds the extremes; the initial zeros would stretch the box to the
        // origin.
        x0 = i ? std::min(x0, p.x) : p.x;
        x1 = i ? std::max(x1, p.x) : p.x;
        y0 = i ? std::min(y0, p.y) : p.y;
        y1 = i ? std::max(y1, p.y) : p.y;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine::ui
