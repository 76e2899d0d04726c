/*
 * Checks polygon colliders through the point and ray queries that find them, from placement under
 * transforms to draw order, masks, sprite fitting and copies. The fixture builds a node with a
 * collider, and the queries are asked straight away: changes to a transform, a path or an active
 * state need no frame to take effect, while destruction waits for one. The queries search a shared
 * set of colliders, so counts and misses hold only if none is left from another test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/bundle/sprite.h"
#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/template.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/polygon_collider_2d.h"
#include "engine/render/sprite_renderer.h"

using namespace engine;

namespace {

const Polygon kUnitSquare = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
// A right triangle: asymmetric, so a mirrored or unrotated transform shows.
const Polygon kTriangle = {{0, 0}, {1, 0}, {0, 1}};

class ColliderTest : public testing::Test {
protected:
    // Builds a node holding one collider. The position is local, so under a parent it is in the
    // parent's space. The points are set after the component is added and replace whatever paths
    // it has by then; path comes by value so that it can be moved in.
    static PolygonCollider2D* MakeCollider(const char* name, Vector3 position, Polygon path = kUnitSquare,
                                           Node* parent = nullptr) {
        Node* node = parent ? Node::CreateChild(name, parent) : Node::Create(name);
        node->GetTransform()->SetLocalPosition(position);
        auto* collider = node->AddComponent<PolygonCollider2D>();
        collider->SetPoints(std::move(path));
        return collider;
    }

    // The sprite measures 1 x 0.5 units around its centre. The texture is filled with 255
    // throughout, so a shape smaller than the rectangle can come only from the outline.
    static std::shared_ptr<Sprite> MakeSprite(std::vector<Polygon> outline) {
        auto texture = std::make_shared<Texture>(100, 50, std::vector<uint8_t>(100 * 50 * 4, 255));
        return std::make_shared<Sprite>(texture, Rect{0, 0, 100, 50}, Vector2{0.5f, 0.5f}, 100.f, std::move(outline));
    }
};

TEST_F(ColliderTest, RotatedScaledParentedNode) {
    // Parent at (10, 5), turned 90 degrees, scale 2; the child at (1, 0) with scale (1, 0.5). The triangle
    // (0,0) (1,0) (0,1) then lies at (10,7) (10,9) (9,7) in the world.
    Node* parent = Node::Create("parent");
    parent->GetTransform()->SetLocalPosition({10, 5, 0});
    parent->GetTransform()->SetLocalRotation(90);
    parent->GetTransform()->SetLocalScale({2, 2, 1});
    PolygonCollider2D* collider = MakeCollider("child", {1, 0, 0}, kTriangle, parent);
    // For the vertex (1,0): the child's scale and position give (2,0), the parent's scale (4,0),
    // its turn (0,4) and its position (10,9).
    collider->GetTransform()->SetLocalScale({1, 0.5f, 1});

    // (-2,1) is at right angles to the edge direction (1,2), so a small step along it leaves the
    // triangle by the shortest way.
    const Vector2 outward = Vector2{-2, 1}.Normalized();  // away from the hypotenuse (9,7)-(10,9)
    struct Case {
        const char* what;
        Vector2 point;
        bool hit;
    } cases[] = {
        {"inside", {9.8f, 7.5f}, true},
        {"the mirror image", {10.2f, 7.5f}, false},
        {"the right-angle corner", {10, 7}, true},
        {"on the hypotenuse", {9.5f, 8}, true},
        {"just outside the hypotenuse", Vector2{9.5f, 8} + outward * 0.01f, false},
        {"where an unrotated child would be", {12.5f, 5.5f}, false},
        {"the far tip", {10, 9}, true},
        {"past the far tip", {10, 9.01f}, false},
    };
    for (const auto& c : cases) {
        // On a miss only the absence of this collider matters, so the comparison is checked
        // against the flag. Asking the collider itself as well shows that both routes agree.
        EXPECT_EQ(Physics2D::OverlapPoint(c.point) == collider, c.hit) << c.what;
        EXPECT_EQ(collider->OverlapPoint(c.point), c.hit) << c.what;
    }
    const Rect bounds = collider->Bounds();
    EXPECT_NEAR(bounds.xMin(), 9, 1e-4f);
    EXPECT_NEAR(bounds.xMax(), 10, 1e-4f);
    EXPECT_NEAR(bounds.yMin(), 7, 1e-4f);
    EXPECT_NEAR(bounds.yMax(), 9, 1e-4f);
}

TEST_F(ColliderTest, FollowsTransformAndPathChanges) {
    Node* parent = Node::Create("parent");
    PolygonCollider2D* collider = MakeCollider("child", {0, 0, 0}, kUnitSquare, parent);
    // This query has to come before the changes: it gives the collider the chance to keep points
    // that the later moves make stale.
    ASSERT_EQ(Physics2D::OverlapPoint({0, 0}), collider);

    parent->GetTransform()->SetLocalPosition({5, 0, 0});  // the child's cached points must follow its parent
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), collider);

    parent->GetTransform()->SetLocalScale({3, 3, 1});
    // Scaled by 3 around x = 5 the square reaches 6.5; unscaled it would end at 5.5 and miss 6.4.
    EXPECT_EQ(Physics2D::OverlapPoint({6.4f, 0}), collider);

    collider->SetPoints({{10, 10}, {11, 10}, {11, 11}});  // world (35,30) (38,30) (38,33) now
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({37, 30.5f}), collider);

    collider->SetPaths({});
    EXPECT_EQ(Physics2D::OverlapPoint({37, 30.5f}), nullptr);
    EXPECT_EQ(collider->Bounds(), (Rect{5, 0, 0, 0})) << "an empty collider sits at its node";
}

TEST_F(ColliderTest, DisabledInactiveAndDestroyedCollidersAreIgnored) {
    PolygonCollider2D* collider = MakeCollider("a", {0, 0, 0});
    Node* node = collider->GetNode();

    collider->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    // A disabled collider still exists but is no longer counted.
    EXPECT_EQ(Physics2D::ColliderCount(), 0u);
    collider->SetEnabled(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), collider);

    node->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    node->SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), collider);

    Node* parent = Node::Create("parent");
    // The new parent sits at the origin, so the collider stays under the test point and only the
    // parent's active state can change the answer.
    node->SetParent(parent);
    parent->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr) << "inactive in the hierarchy";
    parent->SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), collider);

    Object::Destroy(collider);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), collider) << "destruction waits for the end of the frame";
    Engine::Get().Step(1.f / 60);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::ColliderCount(), 0u);
}

TEST_F(ColliderTest, TriggersAreHitUnlessQueriesSkipThem) {
    PolygonCollider2D* solid = MakeCollider("solid", {0, 0, 0});
    PolygonCollider2D* trigger = MakeCollider("trigger", {0, 0, 0});  // created later: on top
    trigger->SetIsTrigger(true);

    // Both squares have the same place and sorting order, so the trigger wins only by being
    // created later; once triggers are skipped the solid one shows through.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), trigger);
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), solid);
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}), (std::vector<PolygonCollider2D*>{solid}));
    EXPECT_EQ(Physics2D::Raycast({0, 0}, Vector2::Zero()).collider, solid);

    // The setting belongs to Physics2D as a whole and not to one query, so it stays in force until
    // something changes it back.
    Engine::Reset();
    EXPECT_TRUE(Physics2D::QueriesHitTriggers()) << "a reset restores the default";
}

TEST_F(ColliderTest, TheSpriteDrawnOnTopWins) {
    PolygonCollider2D* first = MakeCollider("first", {0, 0, -5});
    PolygonCollider2D* second = MakeCollider("second", {0.2f, 0, 0});
    PolygonCollider2D* raised = MakeCollider("raised", {0.4f, 0, 5});
    // Colliders without a renderer rank as sorting order 0, between raised at 3 and sunk at -1.
    // The z values do not follow the expected order in either direction, so a sort by depth would
    // show.
    raised->GetNode()->AddComponent<render::SpriteRenderer>()->SetSortingOrder(3);
    PolygonCollider2D* sunk = MakeCollider("sunk", {0.3f, 0, 0});
    sunk->GetNode()->AddComponent<render::SpriteRenderer>()->SetSortingOrder(-1);

    EXPECT_EQ(Physics2D::OverlapPoint({0.3f, 0}), raised) << "the higher sorting order, whatever its depth";
    EXPECT_EQ(Physics2D::OverlapPointAll({0.3f, 0}), (std::vector<PolygonCollider2D*>{raised, second, first, sunk}));
    // Along x, first covers -0.5 to 0.5 and second -0.3 to 0.7, so both hold -0.2, while -0.45
    // further down is in first alone.
    EXPECT_EQ(Physics2D::OverlapPoint({-0.2f, 0}), second) << "equal orders: the later created draws on top";
    second->SetEnabled(false);
    second->SetEnabled(true);  // re-enabling does not change its place
    EXPECT_EQ(Physics2D::OverlapPoint({-0.2f, 0}), second);
    EXPECT_EQ(Physics2D::Raycast({-0.2f, 0}, Vector2::Zero()).collider, second);
    EXPECT_EQ(Physics2D::OverlapPoint({-0.45f, 0}), first);
    EXPECT_TRUE(Physics2D::OverlapPointAll({5, 5}).empty());
}

TEST_F(ColliderTest, LayerMasksSelectByNodeLayer) {
    PolygonCollider2D* onDefault = MakeCollider("default", {0, 0, 0});
    PolygonCollider2D* onFive = MakeCollider("five", {0, 0, 0});
    onFive->GetNode()->SetLayer(5);
    PolygonCollider2D* onThirtyOne = MakeCollider("thirtyOne", {0, 0, 0});
    onThirtyOne->GetNode()->SetLayer(31);
    // This one wins without a mask, so a masked hit on another collider proves that the mask was
    // applied.
    onDefault->GetNode()->AddComponent<render::SpriteRenderer>()->SetSortingOrder(1);  // the topmost

    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), onDefault);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 5), onFive);
    // ~1 leaves out bit 0 alone, so layers 5 and 31 both qualify and the later created collider
    // wins.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, ~1), onThirtyOne) << "everything but layer 0";
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 0), nullptr);
    // Bit 31 is the sign bit of an int: the shift is done on an unsigned value, and the query gets
    // a negative mask that must be tested by its bits.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, static_cast<int>(1u << 31)), onThirtyOne);
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}, (1 << 5) | 1), (std::vector<PolygonCollider2D*>{onDefault, onFive}));
    EXPECT_EQ(Physics2D::Raycast({0, 0}, Vector2::Zero(), 0, 1 << 5).collider, onFive);
}

TEST_F(ColliderTest, ZeroLengthCastFindsTheColliderAtThePoint) {
    PolygonCollider2D* collider = MakeCollider("tap", {3, 4, 0});
    RaycastHit2D hit = Physics2D::Raycast({3.2f, 4.1f}, Vector2::Zero());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, collider);
    // Exact comparison holds because the hit point is the origin itself, with no travel added.
    EXPECT_EQ(hit.point, (Vector2{3.2f, 4.1f}));
    EXPECT_EQ(hit.distance, 0);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, Vector2::Zero()));
}

TEST_F(ColliderTest, RayCastsHitTheNearestEntry) {
    PolygonCollider2D* near = MakeCollider("near", {5.5f, 0, 0});
    // Created later, it would come first in draw order; a ray ranks by distance instead, 5 against
    // 8.
    MakeCollider("far", {8.5f, 0, -1});
    // Its bounding box spans the ray, its two triangles do not.
    PolygonCollider2D* straddling = MakeCollider("straddling", {2, 0, 0});
    straddling->SetPaths({{{0, 0.5f}, {1, 0.5f}, {1, 1}}, {{0, -0.5f}, {1, -0.5f}, {1, -1}}});

    // The direction is not of unit length; a distance of 5 and not 2.5 shows that it is measured
    // in world units.
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near);
    EXPECT_NEAR(hit.distance, 5, 1e-5f);
    EXPECT_NEAR(hit.point.x, 5, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-5f);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 4.9f)) << "out of reach";
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));

    // The origin is the centre of the square, half a unit from its edges, so a ray that looked
    // only for edge crossings would report 0.5.
    hit = Physics2D::Raycast({5.5f, 0}, {1, 0});
    EXPECT_EQ(hit.collider, near) << "a ray starting inside hits at its origin";
    EXPECT_EQ(hit.distance, 0);
}

TEST_F(ColliderTest, FitsToASpriteOutline) {
    // Outline pixels from the rectangle's top-left, y down; the 100 x 50 px sprite at 100 px per unit with a
    // centred pivot spans (-0.5, -0.25) .. (0.5, 0.25).
    auto sprite = MakeSprite({{{0, 0}, {100, 0}, {0, 50}}, {{1, 1}, {2, 2}}});
    Node* node = Node::Create("target");
    node->GetTransform()->SetLocalPosition({2, 0, 0});
    auto* collider = node->AddComponent<PolygonCollider2D>();
    collider->FitToSprite(*sprite);

    ASSERT_EQ(collider->PathCount(), 1) << "paths of fewer than three points are dropped";
    // Pixels become units with y turned up: (x / 100 - 0.5, 0.25 - y / 100), so (100,0) gives
    // (0.5,0.25) and (0,50) gives (-0.5,-0.25).
    const Polygon expected = {{-0.5f, 0.25f}, {0.5f, 0.25f}, {-0.5f, -0.25f}};
    EXPECT_EQ(collider->GetPath(0), expected);
    EXPECT_EQ(Physics2D::OverlapPoint({1.6f, 0.2f}), collider);
    // Relative to the node this is (0.4,-0.2), below the slanted edge y = x / 2; the point before
    // it is (-0.4,0.2), above that edge.
    EXPECT_EQ(Physics2D::OverlapPoint({2.4f, -0.2f}), nullptr) << "the transparent half";

    // Fitting replaces the earlier paths, so the point that missed before is hit now.
    collider->FitToSprite(*MakeSprite({}));
    EXPECT_EQ(collider->Points(), (Polygon{{-0.5f, -0.25f}, {0.5f, -0.25f}, {0.5f, 0.25f}, {-0.5f, 0.25f}}))
        << "no outline: the sprite's rectangle";
    EXPECT_EQ(Physics2D::OverlapPoint({2.4f, -0.2f}), collider);
}

TEST_F(ColliderTest, NewCollidersFitTheirNodesSprite) {
    // A triangle over the sprite's left half: (-0.5, 0.25) (0, 0.25) (-0.5, -0.25).
    auto sprite = MakeSprite({{{0, 0}, {50, 0}, {0, 50}}});
    Node* shown = Node::Create("shown");
    shown->AddComponent<render::SpriteRenderer>()->SetSprite(sprite);
    // The renderer and its sprite come first, so that the new collider finds a shape to take over;
    // without a sprite, as further down, it is left with no paths.
    auto* fitted = shown->AddComponent<PolygonCollider2D>();
    EXPECT_EQ(fitted->Bounds(), (Rect{-0.5f, -0.25f, 0.5f, 0.5f}));
    EXPECT_TRUE(fitted->OverlapPoint({-0.4f, 0}));

    Node* flipped = Node::Create("flipped");
    auto* renderer = flipped->AddComponent<render::SpriteRenderer>();
    renderer->SetSprite(sprite);
    // Also set before the collider is added: the span from -0.5 to 0 in x is mirrored to 0 to 0.5.
    renderer->SetFlipX(true);
    auto* mirrored = flipped->AddComponent<PolygonCollider2D>();
    EXPECT_EQ(mirrored->Bounds(), (Rect{0, -0.25f, 0.5f, 0.5f})) << "the hit area follows what is drawn";
    EXPECT_TRUE(mirrored->OverlapPoint({0.4f, 0}));

    Node* bare = Node::Create("bare");
    bare->AddComponent<render::SpriteRenderer>();
    EXPECT_EQ(bare->AddComponent<PolygonCollider2D>()->PathCount(), 0) << "a renderer without a sprite";
    EXPECT_EQ(Node::Create("plain")->AddComponent<PolygonCollider2D>()->PathCount(), 0);

    // These points differ from the sprite's triangle, so a copy that fitted itself to the sprite
    // again would be noticed.
    fitted->SetPoints(kUnitSquare);
    Node* copy = Node::Instantiate(*shown);
    EXPECT_EQ(copy->GetComponent<PolygonCollider2D>()->Points(), kUnitSquare) << "a collider with paths keeps them";
}

TEST_F(ColliderTest, PathAccessChecksItsIndex) {
    PolygonCollider2D* collider = MakeCollider("a", {0, 0, 0});
    // The collider already holds the square, so this adds a second path beside it for the next
    // line to fill.
    collider->SetPathCount(2);
    collider->SetPath(1, kTriangle);
    EXPECT_EQ(collider->GetPath(1), kTriangle);
    EXPECT_THROW(collider->GetPath(2), std::out_of_range);
    EXPECT_THROW(collider->SetPath(-1, kTriangle), std::out_of_range);
    // x = 0.9 is beyond the square's 0.5, and 0.9 + 0.05 < 1 keeps the point inside the triangle.
    EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0.05f}), collider) << "in the second path only";
}

TEST_F(ColliderTest, CopiesAndTemplatesMakeQueryableColliders) {
    PolygonCollider2D* original = MakeCollider("original", {0, 0, 0}, kTriangle);
    original->SetIsTrigger(true);
    Node* copy = Node::Instantiate(*original->GetNode());
    // With the copy moved away, each of the two points below lies in one collider only, so the
    // copy must be found on its own and the original must stay where it was.
    copy->GetTransform()->SetLocalPosition({20, 0, 0});
    auto* copied = copy->GetComponent<PolygonCollider2D>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->IsTrigger());
    EXPECT_EQ(Physics2D::OverlapPoint({20.2f, 0.2f}), copied);
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.2f}), original);

    Template tpl(R"({"pos": [-10, 0], "layer": 3, "components": [
        {"type": "PolygonCollider2D", "isTrigger": true, "paths": [[[0, 0], [2, 0], [0, 2]]]}]})",
                 "test/Hit");
    Node* built = tpl.Instantiate();
    auto* fromTemplate = built->GetComponent<PolygonCollider2D>();
    ASSERT_NE(fromTemplate, nullptr);
    EXPECT_TRUE(fromTemplate->IsTrigger());
    // The mask picks layer 3, so a hit also proves that the template's layer was applied. The
    // point is (0.5,0.5) from the node, inside a triangle with legs of 2.
    EXPECT_EQ(Physics2D::OverlapPoint({-9.5f, 0.5f}, 1 << 3), fromTemplate);
}

}  // namespace
