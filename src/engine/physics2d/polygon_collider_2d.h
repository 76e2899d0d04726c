#pragma once
// PolygonCollider2D: a hit area made of one or more closed polygon paths in the node's local space. Physics2D
// queries find it while it is enabled on a node active in the hierarchy. Its world-space points and bounds are
// cached and recomputed only when the node's world matrix (or the paths) changed.
//
// Added to a node with a SpriteRenderer showing a sprite, it fits itself to that sprite's physics outline.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics2d/polygon_geometry.h"

namespace engine {

class Sprite;
using Polygon = std::vector<Vector2>;

class PolygonCollider2D : public Component {
public:
    PolygonCollider2D() = default;
    PolygonCollider2D(const PolygonCollider2D& other);
    ~PolygonCollider2D() override;

    // A trigger only reports overlaps and casts (nothing here pushes); queries skip triggers when
    // Physics2D::SetQueriesHitTriggers(false).
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

    // Paths in local units: the node's transform places them in the world.
    const std::vector<Polygon>& Paths() const { return paths_; }
    void SetPaths(std::vector<Polygon> paths);
    int PathCount() const { return static_cast<int>(paths_.size()); }
    // Adds empty paths or drops the last ones.
    void SetPathCount(int count);
    // Throw std::out_of_range for an index outside [0, PathCount()).
    const Polygon& GetPath(int index) const;
    void SetPath(int index, Polygon points);
    // The first path, for one-path colliders; setting it leaves exactly one path.
    Polygon Points() const { return paths_.empty() ? Polygon{} : paths_[0]; }
    void SetPoints(Polygon points);

    // Takes the sprite's physics outline: outline pixels measured from the pivot, divided by its pixels per
    // unit, mirrored about the pivot for a flipped sprite. A sprite without an outline gives its whole
    // rectangle, so it can still be tapped.
    void FitToSprite(const Sprite& sprite, bool flipX = false, bool flipY = false);

    // The world-space bounding box of the paths (a point at the node's position when there are none).
    Rect Bounds() const;
    // True when the world point lies in the filled area (even-odd, edges included). Ignores enabled/active.
    bool OverlapPoint(Vector2 worldPoint) const;

protected:
    // A collider without paths fits itself to its node's sprite renderer, as shown at that moment.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;

    // The paths in world space, recomputed when stale.
    physics2d::PathView WorldShape() const;
    void Refresh() const;
    void PathsChanged() { cacheValid_ = false; }

    std::vector<Polygon> paths_;
    bool isTrigger_ = false;

    mutable bool cacheValid_ = false;
    mutable Affine2D cachedMatrix_{};
    mutable std::vector<Vector2> worldPoints_;
    mutable std::vector<uint32_t> worldStarts_;
    mutable Rect worldBounds_{};

    int32_t worldSlot_ = -1;  // index in Physics2D's list of queryable colliders, or -1
};

}  // namespace engine
