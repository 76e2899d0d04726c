#pragma once
// Physics2D: point and ray queries over the colliders that are enabled on nodes active in the hierarchy.
//
// Order: when several colliders qualify, the one whose node is drawn on top wins: the higher sorting order of
// the node's SpriteRenderer (0 without one), then the later created, as the world pass draws them; z plays no
// part, the camera being orthographic.
//
// The broad phase rejects colliders by their cached world bounding boxes. Scenes hold about a hundred
// colliders; a query's cost is in checking each collider's cache against its transform, which a grid would
// not save, so the list stays flat (see bench/collider_query.cpp).
//
// Layer masks select colliders by their node's Layer(): bit n stands for layer n.

#include <limits>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class PolygonCollider2D;

struct RaycastHit2D {
    PolygonCollider2D* collider = nullptr;  // null when nothing was hit
    Vector2 point;                          // where the ray entered (the origin when it starts inside)
    Vector2 normal;                         // the surface normal there; the reverse ray direction when inside
    float distance = 0;                     // along the ray from its origin

    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr int AllLayers = -1;

    // The topmost collider containing the world point, or null.
    static PolygonCollider2D* OverlapPoint(Vector2 point, int layerMask = AllLayers);
    // Every collider containing the point, topmost first.
    static std::vector<PolygonCollider2D*> OverlapPointAll(Vector2 point, int layerMask = AllLayers);
    // The collider the ray meets first within `distance` (at equal distances, the topmost). A ray that starts
    // inside a collider hits it at the origin, so a zero-length cast, Raycast(point, Vector2::Zero()), finds
    // what OverlapPoint finds.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity(), int layerMask = AllLayers);

    // Whether queries see trigger colliders; on by default and after an engine reset.
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // How many colliders queries can currently see (before masks and trigger filtering).
    static size_t ColliderCount();

private:
    friend class PolygonCollider2D;
    static void Add(PolygonCollider2D& collider);
    static void Remove(PolygonCollider2D& collider);
};

}  // namespace engine
