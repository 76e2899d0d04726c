#pragma once
// Conversions between screen points and UI rectangles, through the canvas each rectangle lies in.

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace engine::ui {

class RectTransformUtility {
public:
    // World space of the rectangle's canvas to the screen (identity outside any canvas).
    static Affine2D CanvasToScreen(const Transform& t);
    // The screen point in the rectangle's local space (pivot at the origin); false when the rectangle is
    // collapsed so no point maps.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen);
    // A world point of the transform's canvas on the screen.
    static Vector2 WorldToScreenPoint(const Transform& inCanvas, Vector3 world);
    // The world point of the transform's canvas (at z 0 of its plane) under a screen point.
    static Vector3 ScreenToWorldPoint(const Transform& inCanvas, Vector2 screen);
};

}  // namespace engine::ui
