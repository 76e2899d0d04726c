/*
 * Maps points between the screen and UI rectangles by composing the matrix of the canvas a node
 * lies in with the rectangle's own transform, so under no canvas world and screen units coincide.
 */
#include "engine/ui/rect_transform_utility.h"

#include <cmath>

#include "engine/core/node.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

Affine2D RectTransformUtility::CanvasToScreen(const Transform& t) {
    const Canvas* canvas = Canvas::Of(t.GetNode());
    return canvas ? canvas->CanvasToScreen() : Affine2D{};
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen,
                                                              Vector2& local) {
    const Affine2D m = CanvasToScreen(rect) * rect.LocalToWorld();
    // A determinant near zero means the rectangle is squashed to a line or a point, as with a
    // scale x of 0; there is no inverse to take, and `local` keeps its old value.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;
    local = Vector2(m.Inverse().MultiplyPoint(screen));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screen, local) && rect.GetRect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Transform& inCanvas, Vector3 world) {
    return Vector2(CanvasToScreen(inCanvas).MultiplyPoint(world));
}

Vector3 RectTransformUtility::ScreenToWorldPoint(const Transform& inCanvas, Vector2 screen) {
    const Affine2D toWorld = CanvasToScreen(inCanvas).Inverse();
    Vector3 p = toWorld.MultiplyPoint(screen);
    // The 2D inverse says nothing about depth, so the point takes the transform's own z.
    p.z = inCanvas.Position().z;
    return p;
}

}  // namespace engine::ui
