/*
 * Holds the local paths of a hit area and a lazily built world-space copy of them. Setters replace
 * the paths and mark the copy stale; Bounds, WorldShape and OverlapPoint call Refresh before they
 * read it. Enabling and disabling put the collider into Physics2D's list and take it out, while
 * Awake can fill empty paths from the node's sprite.
 */
#include "engine/physics2d/polygon_collider_2d.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/bundle/sprite.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

// Compares exactly, without a tolerance, so even the smallest movement of the node rebuilds the
// cache.
bool SameMatrix(const Affine2D& x, const Affine2D& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

}  // namespace

// A copy belongs to no node yet: it is not in the query list, and its cache is refreshed on first use.
PolygonCollider2D::PolygonCollider2D(const PolygonCollider2D& other)
    : Component(other), paths_(other.paths_), isTrigger_(other.isTrigger_) {}

// A collider destroyed while still listed leaves the list here, so queries never meet a dangling
// pointer.
PolygonCollider2D::~PolygonCollider2D() {
    if (worldSlot_ >= 0) Physics2D::Remove(*this);
}

void PolygonCollider2D::SetPaths(std::vector<Polygon> paths) {
    paths_ = std::move(paths);
    PathsChanged();
}

void PolygonCollider2D::SetPathCount(int count) {
    // A negative count is treated as 0 and clears the paths.
    paths_.resize(static_cast<size_t>(std::max(count, 0)));
    PathsChanged();
}

const Polygon& PolygonCollider2D::GetPath(int index) const {
    if (index < 0 || index >= PathCount()) {
        throw std::out_of_range("path index " + std::to_string(index) + " is outside the collider's " +
                                std::to_string(PathCount()) + " paths");
    }
    return paths_[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, Polygon points) {
    (void)GetPath(index);  // the same range check
    paths_[static_cast<size_t>(index)] = std::move(points);
    PathsChanged();
}

void PolygonCollider2D::SetPoints(Polygon points) {
    paths_.assign(1, std::move(points));
    PathsChanged();
}

void PolygonCollider2D::FitToSprite(const Sprite& sprite, bool flipX, bool flipY) {
    std::vector<Polygon> shape = sprite.PhysicsShape();
    // Paths of fewer than three points enclose nothing. Dropping them first lets an outline made
    // only of such paths fall back to the rectangle below.
    std::erase_if(shape, [](const Polygon& p) { return p.size() < 3; });
    if (shape.empty()) {
        const Rect r = sprite.LocalBounds();
        shape.push_back({{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}});
    }
    // The renderer mirrors about the pivot, the local origin; the even-odd fill does not mind the reversed winding.
    const Vector2 mirror{flipX ? -1.f : 1.f, flipY ? -1.f : 1.f};
    for (Polygon& path : shape) {
        // With flipX alone, (3, 1) becomes (-3, 1).
        for (Vector2& p : path) p = Vector2::Scale(p, mirror);
    }
    SetPaths(std::move(shape));
}

void PolygonCollider2D::Awake() {
    // Paths that are already there, such as those of a copied collider, take precedence over the
    // sprite.
    if (!paths_.empty()) return;
    const auto* renderer = GetComponent<render::SpriteRenderer>();
    const Sprite* sprite = renderer ? renderer->GetSprite().TryGet() : nullptr;
    if (sprite) FitToSprite(*sprite, renderer->FlipX(), renderer->FlipY());
}

void PolygonCollider2D::OnEnable() { Physics2D::Add(*this); }

void PolygonCollider2D::OnDisable() { Physics2D::Remove(*this); }

void PolygonCollider2D::Refresh() const {
    static const Affine2D identity{};
    const Transform* transform = GetTransform();
    const Affine2D& matrix = transform ? transform->LocalToWorld() : identity;
    // Both tests are needed: the flag catches edited paths, and the matrix comparison catches a
    // node that moved, which does not notify the collider here.
    if (cacheValid_ && SameMatrix(matrix, cachedMatrix_)) return;
    worldPoints_.clear();
    // Starts with 0 and gains one end per path, so paths of 4 and 3 points give 0, 4, 7. An empty
    // path repeats the previous end.
    worldStarts_.assign(1, 0);
    for (const Polygon& path : paths_) {
        for (Vector2 p : path) worldPoints_.push_back(matrix.MultiplyPoint(p).xy());
        worldStarts_.push_back(static_cast<uint32_t>(worldPoints_.size()));
    }
    // Measured on the transformed points, so the box stays tight when the node is rotated.
    worldBounds_ = worldPoints_.empty() ? Rect{matrix.tx, matrix.ty, 0, 0} : physics2d::BoundsOf(worldPoints_);
    cachedMatrix_ = matrix;
    cacheValid_ = true;
}

// The view points into the cached vectors; it must not be kept past a path change or movement,
// since the next rebuild overwrites them.
physics2d::PathView PolygonCollider2D::WorldShape() const {
    Refresh();
    return {worldPoints_, worldStarts_};
}

Rect PolygonCollider2D::Bounds() const {
    Refresh();
    return worldBounds_;
}

bool PolygonCollider2D::OverlapPoint(Vector2 worldPoint) const {
    Refresh();
    // The box is grown by the same tolerance as the edge test, so this cheap rejection keeps
    // points lying just outside an edge.
    return physics2d::BoxContains(worldBounds_, worldPoint) &&
           physics2d::ShapeContains({worldPoints_, worldStarts_}, worldPoint);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::PolygonCollider2D, [](engine::Registration<engine::PolygonCollider2D>& r) {
    r.Property("isTrigger", &engine::PolygonCollider2D::IsTrigger, &engine::PolygonCollider2D::SetIsTrigger);
    r.Property("paths", &engine::PolygonCollider2D::Paths, &engine::PolygonCollider2D::SetPaths);
});
