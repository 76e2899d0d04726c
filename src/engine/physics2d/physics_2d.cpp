/*
 * Keeps one flat list of queryable colliders and answers point and ray queries by walking it.
 * Colliders enter and leave through Add and Remove, each remembering its own slot in the list.
 * Queries share ForEachCandidate for the trigger and layer filters, then test the shape, and
 * settle ties with Before, which ranks by draw order.
 */
#include "engine/physics2d/physics_2d.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/physics2d/polygon_collider_2d.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

struct World {
    std::vector<PolygonCollider2D*> colliders;  // enabled, on active nodes; in no particular order
    bool queriesHitTriggers = true;
};

World& TheWorld() {
    static World* world = [] {
        auto* w = new World();  // never destroyed: colliders may leave it at exit
        // An engine reset restores only this flag; the collider list is left as it is.
        Engine::Get().AddResetHandler([w] { w->queriesHitTriggers = true; });
        return w;
    }();
    return *world;
}

bool LayerSelected(int layerMask, int layer) {
    // The range is checked first because shifting by a negative count or by 32 or more is
    // undefined. Mask 5 has bits 0 and 2 set, so it selects layers 0 and 2.
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(layerMask) >> layer & 1u) != 0;
}

// Where the collider's node is drawn: its sprite renderer's sorting order, then its creation (later sprites draw
// over earlier ones of the same order). A node without one draws at order 0, created with its collider.
struct DrawPlace {
    int order;
    uint64_t created;
};

DrawPlace PlaceOf(const PolygonCollider2D& c) {
    if (const auto* r = c.GetComponent<render::SpriteRenderer>()) return {r->SortingOrder(), r->InstanceId()};
    return {0, c.InstanceId()};
}

// The one drawn on top first.
bool Before(const PolygonCollider2D& a, const PolygonCollider2D& b) {
    const DrawPlace pa = PlaceOf(a), pb = PlaceOf(b);
    if (pa.order != pb.order) return pa.order > pb.order;
    if (pa.created != pb.created) return pa.created > pb.created;
    return a.InstanceId() > b.InstanceId();  // two colliders on one node
}

// Walks the live list, so fn must not enable, disable or destroy colliders: Add may reallocate the
// list and Remove reorders it.
template <class F>
void ForEachCandidate(int layerMask, F&& fn) {
    World& w = TheWorld();
    for (PolygonCollider2D* c : w.colliders) {
        if (!w.queriesHitTriggers && c->IsTrigger()) continue;
        if (!LayerSelected(layerMask, c->GetNode()->Layer())) continue;
        fn(*c);
    }
}

}  // namespace

void Physics2D::Add(PolygonCollider2D& collider) {
    if (collider.worldSlot_ >= 0) return;
    auto& list = TheWorld().colliders;
    collider.worldSlot_ = static_cast<int32_t>(list.size());
    list.push_back(&collider);
}

void Physics2D::Remove(PolygonCollider2D& collider) {
    if (collider.worldSlot_ < 0) return;
    auto& list = TheWorld().colliders;
    const auto slot = static_cast<size_t>(collider.worldSlot_);
    // The last entry fills the gap, which makes removal constant time: taking slot 1 out of four
    // moves the entry from slot 3 to slot 1.
    list[slot] = list.back();
    list[slot]->worldSlot_ = static_cast<int32_t>(slot);
    list.pop_back();
    // Must follow the slot update above, which writes to this same collider when it was the last
    // entry.
    collider.worldSlot_ = -1;
}

size_t Physics2D::ColliderCount() { return TheWorld().colliders.size(); }

bool Physics2D::QueriesHitTriggers() { return TheWorld().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool hit) { TheWorld().queriesHitTriggers = hit; }

PolygonCollider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    PolygonCollider2D* best = nullptr;
    ForEachCandidate(layerMask, [&](PolygonCollider2D& c) {
        if (c.OverlapPoint(point) && (!best || Before(c, *best))) best = &c;
    });
    return best;
}

std::vector<PolygonCollider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    std::vector<PolygonCollider2D*> found;
    ForEachCandidate(layerMask, [&](PolygonCollider2D& c) {
        if (c.OverlapPoint(point)) found.push_back(&c);
    });
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return Before(*a, *b); });
    return found;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    const Vector2 dir = direction.Normalized();  // zero stays zero: the cast tests the origin only
    const float reach = std::max(distance, 0.f);
    RaycastHit2D best;
    // The draw order is consulted only at exactly equal distances, so the result does not depend
    // on the order of the list.
    auto better = [&](float d, PolygonCollider2D& c) {
        return !best || d < best.distance || (d == best.distance && Before(c, *best.collider));
    };
    ForEachCandidate(layerMask, [&](PolygonCollider2D& c) {
        // Tested before the edges because RayEntry does not handle a ray that starts inside. The
        // return ends this candidate only; the others are still compared, as another may also
        // contain the origin and be drawn higher.
        if (c.OverlapPoint(origin)) {
            if (better(0, c)) best = {&c, origin, -dir, 0};
            return;
        }
        // The box test spares most misses the walk over every edge.
        if (dir == Vector2::Zero() || !physics2d::RayMeetsBox(c.Bounds(), origin, dir, reach)) return;
        if (auto hit = physics2d::RayEntry(c.WorldShape(), origin, dir, reach); hit && better(hit->distance, c)) {
            best = {&c, origin + dir * hit->distance, hit->normal, hit->distance};
        }
    });
    return best;
}

}  // namespace engine
