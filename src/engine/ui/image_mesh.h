#pragma once
// The meshes of Image, as plain functions of rectangles and texture coordinates, so each shape can be tested
// alone. Rectangles are in local space (y up); texture coordinates are normalised with v growing downwards.

#include "engine/core/math.h"
#include "engine/ui/vertex_helper.h"

namespace engine::ui::image_mesh {

// A rectangle of texture coordinates: u0 left, u1 right, v0 the top row, v1 the bottom row.
struct UVRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // The coordinates at (fx, fy) of the rectangle, fy = 0 at its bottom.
    Vector2 At(float fx, float fy) const { return {u0 + (u1 - u0) * fx, v1 + (v0 - v1) * fy}; }
};

// Left, bottom, right, top.
struct Borders {
    float left = 0, bottom = 0, right = 0, top = 0;
};

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

void Simple(VertexHelper& vh, const Rect& rect, const UVRect& uv, Color color);

// Nine slices: `borders` in local units (shrunk in proportion when they do not fit the rectangle),
// `uvBorders` as fractions of the texture's width and height.
void Sliced(VertexHelper& vh, const Rect& rect, const UVRect& uv, Borders borders, const Borders& uvBorders,
            bool fillCenter, Color color);

// Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 0 bottom-left, 1 top-left,
// 2 top-right, 3 bottom-right (the centre of the sweep); Radial180 0 bottom, 1 left, 2 top, 3 right (the edge
// whose middle is the centre); Radial360 0 bottom, 1 right, 2 top, 3 left (where the sweep starts).
// Radial fills sweep clockwise or counter-clockwise from the origin over `amount` of their range.
void Filled(VertexHelper& vh, const Rect& rect, const UVRect& uv, FillMethod method, int origin, float amount,
            bool clockwise, Color color);

// The largest rectangle of the aspect `width / height` inside `rect`, placed by `pivot` along the slack.
Rect PreserveAspect(const Rect& rect, float aspect, Vector2 pivot);

}  // namespace engine::ui::image_mesh
