/*
 * Checks how a transform gets its world position, rotation and scale through its parents, and how
 * a rect transform gets its size and place from its parent's rectangle. Values are read back at
 * once, without running a frame, so a change to a parent must reach its children by the next read.
 */
#include <gtest/gtest.h>

#include "engine/core/node.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, WorldFromLocalThroughParents) {
    Node* p = Node::Create("p");
    p->GetTransform()->SetLocalPosition({10, 0, 0});
    p->GetTransform()->SetLocalRotation(90);
    p->GetTransform()->SetLocalScale({2, 2, 1});
    Node* c = Node::CreateChild("c", p);
    c->GetTransform()->SetLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then translation: (1,0) doubles to (2,0), turns to (0,2)
    // and moves to (10,2).
    ExpectNear(c->GetTransform()->Position(), {10, 2, 0});
    EXPECT_FLOAT_EQ(c->GetTransform()->Rotation(), 90);
    ExpectNear(c->GetTransform()->LossyScale(), {2, 2, 1});
    // Moving the parent moves the cached child.
    p->GetTransform()->SetPosition({0, 0, 0});
    ExpectNear(c->GetTransform()->Position(), {0, 2, 0});
    c->GetTransform()->SetPosition({-4, 0, 0});
    // The world point is taken back through the parent: (-4,0) turned by -90 degrees is (0,4), and
    // halved (0,2).
    ExpectNear(c->GetTransform()->LocalPosition(), {0, 2, 0});
    ExpectNear(c->GetTransform()->InverseTransformPoint(c->GetTransform()->TransformPoint({1, 1, 0})), {1, 1, 0});
}

TEST(TransformTest, ReparentKeepsWorldOrLocal) {
    Node* a = Node::Create("a");
    a->GetTransform()->SetLocalPosition({5, 5, 0});
    a->GetTransform()->SetLocalScale({2, 2, 1});
    Node* b = Node::Create("b");
    b->GetTransform()->SetLocalPosition({1, 1, 0});
    b->SetParent(a, true);
    ExpectNear(b->GetTransform()->Position(), {1, 1, 0});
    // Solved from the kept world position: (1 - 5) / 2 = -2.
    ExpectNear(b->GetTransform()->LocalPosition(), {-2, -2, 0});
    ExpectNear(b->GetTransform()->LossyScale(), {1, 1, 1});
    Node* c = Node::Create("c");
    c->GetTransform()->SetLocalPosition({1, 1, 0});
    c->SetParent(a, false);
    // Here the local position is kept, so the node jumps to 5 + 2 * 1 = 7.
    ExpectNear(c->GetTransform()->Position(), {7, 7, 0});
}

TEST(RectTransformTest, RectFromParentAnchorsPivotAndOffsets) {
    Node* canvas = Node::CreateUI("canvas");
    auto* root = canvas->GetRectTransform();
    root->SetRootSize({1080, 1920});
    Node* panel = Node::CreateUI("panel", canvas);
    auto* rt = panel->GetRectTransform();
    // Stretch across the top with a 100 px margin each side and 200 px height.
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({-200, 200});
    rt->SetAnchoredPosition({0, -50});
    Rect r = rt->GetRect();
    EXPECT_FLOAT_EQ(r.width, 880);
    EXPECT_FLOAT_EQ(r.height, 200);
    ExpectNear(rt->LocalPosition(), {0, 960 - 50, 0});
    // Offsets run from the anchors to the corners: min is position - delta * pivot = (0 + 100, -50
    // - 200), max is position + delta * (1 - pivot) = (0 - 100, -50).
    EXPECT_EQ(rt->OffsetMin(), (Vector2{100, -250}));
    EXPECT_EQ(rt->OffsetMax(), (Vector2{-100, -50}));
    // Resizing the root moves and resizes the stretched child.
    root->SetRootSize({1000, 2000});
    EXPECT_FLOAT_EQ(rt->GetRect().width, 800);
    ExpectNear(rt->LocalPosition(), {0, 950, 0});
    // The other corner stays at (-100,-50), so the height becomes 300 - 50 = 250 and the width
    // 1000 - 50 - 100 = 850.
    rt->SetOffsetMin({50, -300});
    EXPECT_FLOAT_EQ(rt->GetRect().height, 250);
    EXPECT_FLOAT_EQ(rt->GetRect().width, 850);
    rt->SetSizeWithCurrentAnchors(0, 500);
    EXPECT_FLOAT_EQ(rt->GetRect().width, 500);
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    EXPECT_NEAR(corners[2].x - corners[0].x, 500, 1e-3);
}

}  // namespace
