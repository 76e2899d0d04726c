/*
 * Builds the quads and triangle fans of an image and appends them to a VertexHelper. Shapes are
 * worked out in fractions of the rectangle, 0 to 1 with y up, and the same fraction picks both the
 * position and the texture coordinate, so a partial fill crops the picture instead of squeezing
 * it. Filled sends the straight fills to Quad and the radial ones to Radial, which builds a fan
 * from a table of sweeps. Nine slices are a grid of quads.
 */
#include "engine/ui/image_mesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::ui::image_mesh {

namespace {

// Empty or inverted rectangles add nothing, so callers may pass slices of zero width without
// checking.
void Quad(VertexHelper& vh, float x0, float y0, float x1, float y1, Vector2 uvMin, Vector2 uvMax, Color color) {
    // uvMin is the bottom-left's coordinates, uvMax the top-right's.
    if (x1 <= x0 || y1 <= y0) return;
    const UIVertex quad[4] = {
        {{x0, y0}, color, {uvMin.x, uvMin.y}},
        {{x0, y1}, color, {uvMin.x, uvMax.y}},
        {{x1, y1}, color, {uvMax.x, uvMax.y}},
        {{x1, y0}, color, {uvMax.x, uvMin.y}},
    };
    vh.AddQuad(quad);
}

Vector2 PointOnRect(const Rect& r, Vector2 f) { return {r.x + r.width * f.x, r.y + r.height * f.y}; }

// Where the ray from `c` at `degrees` leaves the unit square.
Vector2 Exit(Vector2 c, float degrees) {
    const float rad = degrees * mathf::Deg2Rad;
    const float dx = std::cos(rad), dy = std::sin(rad);
    // Directions this close to an axis count as parallel to it. From the centre (0.5, 0) at 180
    // degrees, rounding can make dy a tiny negative number; without the margin the bottom wall
    // would give t = 0 and the ray would end at its own start instead of at (0, 0).
    constexpr float eps = 1e-6f;
    float t = INFINITY;
    if (dx > eps) t = std::min(t, (1 - c.x) / dx);
    if (dx < -eps) t = std::min(t, -c.x / dx);
    if (dy > eps) t = std::min(t, (1 - c.y) / dy);
    if (dy < -eps) t = std::min(t, -c.y / dy);
    if (!std::isfinite(t)) t = 0;
    return {std::clamp(c.x + dx * t, 0.f, 1.f), std::clamp(c.y + dy * t, 0.f, 1.f)};
}

// One radial fill at full amount, with its centre in fractions of the rectangle.
struct Sweep {
    Vector2 centre;
    float start;  // degrees, counter-clockwise from +x, where a clockwise sweep starts
    float range;
};

Sweep RadialSweep(FillMethod method, int origin) {
    // Wraps any origin into 0 to 3, negative ones included: 5 becomes 1 and -1 becomes 3.
    origin = ((origin % 4) + 4) % 4;
    switch (method) {
        case FillMethod::Radial90: {
            static constexpr Sweep s[4] = {{{0, 0}, 90, 90}, {{0, 1}, 0, 90}, {{1, 1}, 270, 90}, {{1, 0}, 180, 90}};
            return s[origin];
        }
        case FillMethod::Radial180: {
            static constexpr Sweep s[4] = {
                {{0.5f, 0}, 180, 180}, {{0, 0.5f}, 90, 180}, {{0.5f, 1}, 0, 180}, {{1, 0.5f}, 270, 180}};
            return s[origin];
        }
        default: {
            static constexpr Sweep s[4] = {
                {{0.5f, 0.5f}, 270, 360}, {{0.5f, 0.5f}, 0, 360}, {{0.5f, 0.5f}, 90, 360}, {{0.5f, 0.5f}, 180, 360}};
            return s[origin];
        }
    }
}

void Radial(VertexHelper& vh, const Rect& rect, const UVRect& uv, FillMethod method, int origin, float amount,
            bool clockwise, Color color) {
    Sweep s = RadialSweep(method, origin);
    const float sweep = amount * s.range;
    // Counter-clockwise sweeps of the partial fills start from the other edge; a full circle starts at the origin.
    float start = s.start;
    // Both directions must cover the same area. Radial90 at origin 0 runs clockwise from 90 down
    // to 0 degrees, and counter-clockwise from 0 up to 90.
    if (!clockwise && s.range < 360) start = s.start - s.range;
    const float dir = clockwise ? -1.f : 1.f;

    // The boundary of the fan: the start ray, the square's corners inside the sweep, the end ray.
    struct Point {
        float along;  // degrees from the start, in the sweep's direction
        Vector2 f;
    };
    std::vector<Point> points{{0, Exit(s.centre, start)}};
    const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const Vector2& corner : corners) {
        const Vector2 d = corner - s.centre;
        // The centre of a Radial90 sweep is itself a corner, and has no angle from itself.
        if (d.SqrMagnitude() < 1e-10f) continue;
        const float angle = std::atan2(d.y, d.x) * mathf::Rad2Deg;
        // Brings the corner's angle to 0..360 along the sweep. For a clockwise Radial360 from the
        // bottom (start 270) at amount 0.5, the bottom-left corner at -135 gives 405, so 45; the
        // top-left gives 135; the top-right gives 225, beyond the sweep of 180. The fan covers the
        // left half.
        float along = std::fmod((angle - start) * dir, 360.f);
        if (along < 0) along += 360;
        // Corners lying on the start or end ray are left out, as Exit already supplies those
        // points and a second one would make an empty triangle.
        if (along > 1e-4f && along < sweep - 1e-4f) points.push_back({along, corner});
    }
    // The fan joins neighbouring points, so they must be in sweep order; the start ray stays first
    // and the end ray is added after.
    std::sort(points.begin() + 1, points.end(), [](const Point& a, const Point& b) { return a.along < b.along; });
    points.push_back({sweep, Exit(s.centre, start + dir * sweep)});

    // The helper may already hold vertices, so the indices count from here.
    const int centre = vh.VertexCount();
    vh.AddVert(Vector3(PointOnRect(rect, s.centre)), color, uv.At(s.centre.x, s.centre.y));
    for (const Point& p : points) vh.AddVert(Vector3(PointOnRect(rect, p.f)), color, uv.At(p.f.x, p.f.y));
    for (int i = 0; i + 1 < static_cast<int>(points.size()); ++i)
        vh.AddTriangle(centre, centre + 1 + i, centre + 2 + i);
}

}  // namespace

void Simple(VertexHelper& vh, const Rect& rect, const UVRect& uv, Color color) {
    Quad(vh, rect.xMin(), rect.yMin(), rect.xMax(), rect.yMax(), uv.At(0, 0), uv.At(1, 1), color);
}

void Sliced(VertexHelper& vh, const Rect& rect, const UVRect& uv, Borders b, const Borders& ub, bool fillCenter,
            Color color) {
    // Borders wider than the rectangle shrink in proportion, as the slices would otherwise overlap.
    const float w = b.left + b.right, h = b.bottom + b.top;
    if (w > rect.width && w > 0) {
        // Borders of 30 and 10 in a width of 20 become 15 and 5. The texture borders stay whole,
        // so the border art is squeezed, not cut.
        const float k = rect.width / w;
        b.left *= k;
        b.right *= k;
    }
    if (h > rect.height && h > 0) {
        const float k = rect.height / h;
        b.bottom *= k;
        b.top *= k;
    }
    const float xs[4] = {rect.xMin(), rect.xMin() + b.left, rect.xMax() - b.right, rect.xMax()};
    const float ys[4] = {rect.yMin(), rect.yMin() + b.bottom, rect.yMax() - b.top, rect.yMax()};
    const float us[4] = {uv.u0, uv.u0 + ub.left, uv.u1 - ub.right, uv.u1};
    // Runs from v1 to v0 because ys goes upwards while v grows downwards.
    const float vs[4] = {uv.v1, uv.v1 - ub.bottom, uv.v0 + ub.top, uv.v0};
    for (int yi = 0; yi < 3; ++yi) {
        for (int xi = 0; xi < 3; ++xi) {
            if (!fillCenter && xi == 1 && yi == 1) continue;
            Quad(vh, xs[xi], ys[yi], xs[xi + 1], ys[yi + 1], {us[xi], vs[yi]}, {us[xi + 1], vs[yi + 1]}, color);
        }
    }
}

void Filled(VertexHelper& vh, const Rect& rect, const UVRect& uv, FillMethod method, int origin, float amount,
            bool clockwise, Color color) {
    amount = mathf::Clamp01(amount);
    if (amount <= 0) return;
    switch (method) {
        case FillMethod::Horizontal: {
            const bool fromRight = origin == 1;
            // A quarter from the right covers 0.75 to 1. Any origin but 1 counts as left.
            const float f0 = fromRight ? 1 - amount : 0, f1 = fromRight ? 1 : amount;
            Quad(vh, rect.x + rect.width * f0, rect.yMin(), rect.x + rect.width * f1, rect.yMax(), uv.At(f0, 0),
                 uv.At(f1, 1), color);
            return;
        }
        case FillMethod::Vertical: {
            const bool fromTop = origin == 1;
            const float f0 = fromTop ? 1 - amount : 0, f1 = fromTop ? 1 : amount;
            Quad(vh, rect.xMin(), rect.y + rect.height * f0, rect.xMax(), rect.y + rect.height * f1, uv.At(0, f0),
                 uv.At(1, f1), color);
            return;
        }
        default:
            if (amount >= 1) {
                Simple(vh, rect, uv, color);
                return;
            }
            Radial(vh, rect, uv, method, origin, amount, clockwise, color);
    }
}

Rect PreserveAspect(const Rect& rect, float aspect, Vector2 pivot) {
    // Written as a negation so that a NaN aspect is turned away too.
    if (!(aspect > 0) || rect.width <= 0 || rect.height <= 0) return rect;
    Rect r = rect;
    if (aspect > rect.width / rect.height) {
        // Aspect 2 in a 100 by 100 rectangle gives height 50; pivot y 0.5 then lifts it by 25.
        r.height = rect.width / aspect;
        r.y += (rect.height - r.height) * pivot.y;
    } else {
        r.width = rect.height * aspect;
        r.x += (rect.width - r.width) * pivot.x;
    }
    return r;
}

}  // namespace engine::ui::image_mesh
