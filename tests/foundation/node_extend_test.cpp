/*
 * Helpers on nodes, transforms, cameras and rectangles are tested against small scenes built anew
 * for each test. NodeExtendTree holds a root with an active and an inactive branch, which
 * separates a node's own active flag from that of its hierarchy and shows which helpers skip
 * inactive nodes. NodeExtendRect holds one UI panel for the sizing and anchoring helpers.
 * Positions are often set on a parent first, so that world and local values differ and a mix-up of
 * the two fails.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "engine/core/engine.h"
#include "engine/core/layer_names.h"
#include "engine/core/node.h"
#include "engine/platform/device.h"
#include "foundation/node_extend.h"
#include "foundation/vector_extend.h"
#include "support/log_capture.h"

namespace {

using engine::Node;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// An empty component, used as a type to search for and add without any behaviour getting in the
// way.
struct Marker : engine::Component {};

// For positions that went through parent or camera arithmetic, where float rounding makes exact
// equality too strict.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Root ─ A ─ A1
//      └ B (inactive) ─ B1
class NodeExtendTree : public testing::Test {
protected:
    void SetUp() override {
        root = Node::Create("Root");
        a = Node::CreateChild("A", root);
        a1 = Node::CreateChild("A1", a);
        b = Node::CreateChild("B", root);
        b1 = Node::CreateChild("B1", b);
        // Only B is switched off. B1 keeps its own active flag and is inactive merely through its
        // parent.
        b->SetActive(false);
    }
    Transform& T(Node* n) { return *n->GetTransform(); }

    // Plain pointers that the fixture does not delete. After a test destroys a node, its pointer
    // here must not be used.
    Node *root, *a, *a1, *b, *b1;
};

TEST_F(NodeExtendTree, LocalPositionOneComponentAtATime) {
    Transform& t = T(a);
    struct Case {
        // Lambdas without captures convert to plain function pointers, so the table can hold calls
        // with different argument lists.
        void (*apply)(Transform&);
        Vector3 expected;
    };
    const Case cases[] = {
        {[](Transform& t) { NodeExtend::SetLocPos(t, 4, 5, 6); }, {4, 5, 6}},
        {[](Transform& t) { NodeExtend::SetLocPos(t, 7, 8); }, {7, 8, 3}},
        {[](Transform& t) {
             NodeExtend::SetLocPos(t, Vector2{7, 8});
         },
         {7, 8, 3}},
        {[](Transform& t) { NodeExtend::SetLocPosX(t, 9); }, {9, 2, 3}},
        {[](Transform& t) { NodeExtend::SetLocPosY(t, 9); }, {1, 9, 3}},
        {[](Transform& t) { NodeExtend::SetLocPosZ(t, 9); }, {1, 2, 9}},
        {[](Transform& t) { NodeExtend::Set3DLocPosX(t, 250); }, {2.5f, 2, 3}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Each case starts again from (1, 2, 3), so a component the helper should leave alone is
        // recognised by its old value. Set3DLocPosX divides by 100: 250 gives 2.5.
        t.SetLocalPosition({1, 2, 3});
        cases[i].apply(t);
        EXPECT_EQ(t.LocalPosition(), cases[i].expected);
    }
}

TEST_F(NodeExtendTree, WorldPositionKeepsWorldZ) {
    T(root).SetLocalPosition({10, 20, 5});
    T(a).SetLocalPosition({1, 1, 2});
    // The target is in world space and z is kept: the root's 5 plus the local 2 stays 7. The local
    // position becomes 3 - 10 = -7 and 4 - 20 = -16.
    NodeExtend::SetPos(T(a), 3, 4);
    ExpectNear(T(a).Position(), {3, 4, 7});
    ExpectNear(T(a).LocalPosition(), {-7, -16, 2});
}

TEST_F(NodeExtendTree, RotationAboutTheScreenAxis) {
    T(root).SetLocalRotation(30);
    // Under a parent turned by 30, a world angle of 90 needs a local one of 60. Setting the local
    // angle to 10 then gives 40 in the world.
    NodeExtend::SetRotationAroundZ(T(a), 90);
    EXPECT_FLOAT_EQ(T(a).Rotation(), 90);
    EXPECT_FLOAT_EQ(T(a).LocalRotation(), 60);
    NodeExtend::SetLocalRotationAroundZ(T(a), 10);
    EXPECT_FLOAT_EQ(T(a).LocalRotation(), 10);
    EXPECT_FLOAT_EQ(T(a).Rotation(), 40);
}

TEST_F(NodeExtendTree, Scale) {
    Transform& t = T(a);
    struct Case {
        void (*apply)(Transform&);
        Vector3 expected;
    };
    // Three different starting values show which axes are written. SetScale with one number leaves
    // z alone, while SetScale3 writes all three.
    const Case cases[] = {
        {[](Transform& t) { NodeExtend::SetScale(t, 5); }, {5, 5, 4}},
        {[](Transform& t) { NodeExtend::SetScaleX(t, 5); }, {5, 3, 4}},
        {[](Transform& t) { NodeExtend::SetScaleY(t, 5); }, {2, 5, 4}},
        {[](Transform& t) { NodeExtend::SetScale3(t, 5); }, {5, 5, 5}},
        {[](Transform& t) { NodeExtend::SetScale3(t, 6, 7, 8); }, {6, 7, 8}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        t.SetLocalScale({2, 3, 4});
        cases[i].apply(t);
        EXPECT_EQ(t.LocalScale(), cases[i].expected);
    }
}

TEST_F(NodeExtendTree, FindChildrenAndTheirComponents) {
    Marker* marker = a1->AddComponent<Marker>();
    EXPECT_EQ(NodeExtend::Find(T(root), "A"), &T(a));
    // A path with slashes goes down one level per name; a missing child gives null and no
    // exception.
    EXPECT_EQ(NodeExtend::Find(T(root), "A/A1"), &T(a1));
    EXPECT_EQ(NodeExtend::Find(T(root), "C"), nullptr);
    EXPECT_EQ(NodeExtend::FindC<Marker>(T(a), "A1"), marker);
    EXPECT_EQ(NodeExtend::FindC<Marker>(T(root), "A/A1"), marker);
    // The component is taken from the node found, not from its children, so the marker on A1 is
    // not found at A.
    EXPECT_EQ(NodeExtend::FindC<Marker>(T(root), "A"), nullptr);
    EXPECT_EQ(NodeExtend::FindC<Marker>(T(root), "missing"), nullptr);
    // Without a starting transform, the path begins with the name of a root node.
    EXPECT_EQ(NodeExtend::FindC<Marker>("Root/A/A1"), marker);
    EXPECT_EQ(NodeExtend::FindC<Marker>("Nowhere/A1"), nullptr);
}

TEST_F(NodeExtendTree, GetCNamesTheNodeAndTypeWhenMissing) {
    Marker* marker = a->AddComponent<Marker>();
    test::LogCapture log;
    EXPECT_EQ(NodeExtend::GetC<Marker>(T(a)), marker);
    EXPECT_TRUE(log.lines.empty());
    // Unlike FindC's null result, a failed GetC is also reported, with the node and the type in
    // the message.
    EXPECT_EQ(NodeExtend::GetC<Marker>(T(root)), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.lines[0].message, "NAME:Root no has component Marker");
}

TEST_F(NodeExtendTree, GetOrCreateComponentAddsOnce) {
    Marker* made = NodeExtend::GetOrCreateComponent<Marker>(*a);
    ASSERT_NE(made, nullptr);
    // The second call must find the first component; adding another would give one node two
    // markers.
    EXPECT_EQ(NodeExtend::GetOrCreateComponent<Marker>(*a), made);
    EXPECT_EQ(a->GetComponents<Marker>().size(), 1u);
}

TEST_F(NodeExtendTree, ActiveFlagIsTheNodesOwn) {
    EXPECT_TRUE(NodeExtend::IsActive(T(a1)));
    NodeExtend::HideSelf(T(a));
    EXPECT_FALSE(NodeExtend::IsActive(T(a)));
    EXPECT_TRUE(NodeExtend::IsActive(T(a1)));  // own flag, not the hierarchy's
    EXPECT_FALSE(a1->ActiveInHierarchy());
    NodeExtend::ShowSelf(T(a));
    EXPECT_TRUE(a1->ActiveInHierarchy());
    // B1 is set while its parent is inactive, which shows that the own flag changes independently
    // of the hierarchy.
    NodeExtend::SetActive(T(b1), false);
    EXPECT_FALSE(b1->ActiveSelf());
    EXPECT_FALSE(NodeExtend::IsActive(T(b)));
}

TEST_F(NodeExtendTree, SetLayersSkipsInactiveSubtrees) {
    NodeExtend::SetLayers(*root, 5);
    EXPECT_EQ(root->Layer(), 5);
    EXPECT_EQ(a->Layer(), 5);
    EXPECT_EQ(a1->Layer(), 5);
    // B is inactive, so the walk stops there: it keeps layer 0, and so does B1 below it, although
    // B1's own flag is on.
    EXPECT_EQ(b->Layer(), 0);
    EXPECT_EQ(b1->Layer(), 0);
    NodeExtend::SetLayers(T(a), 7);
    EXPECT_EQ(root->Layer(), 5);
    EXPECT_EQ(a1->Layer(), 7);
}

TEST_F(NodeExtendTree, SetLayersByNameTakesTheNamedLayer) {
    NodeExtend::SetLayers(*root, "UI");
    EXPECT_EQ(root->Layer(), 5);
    EXPECT_EQ(a1->Layer(), 5);
    EXPECT_EQ(b1->Layer(), 0) << "inactive subtrees keep theirs";
    // Naming a layer at run time must be visible to the lookup, so the names cannot be limited to
    // the built-in ones.
    ASSERT_TRUE(engine::LayerNames::SetName(9, "Targets"));
    NodeExtend::SetLayers(*a, "Targets");
    EXPECT_EQ(a1->Layer(), 9);
    EXPECT_EQ(root->Layer(), 5);

    test::LogCapture log;
    // The name is resolved before any node is touched, so a failure leaves the tree as it was and
    // logs one error quoting the name.
    NodeExtend::SetLayers(*root, "Nowhere");
    EXPECT_EQ(root->Layer(), 5) << "an unknown name changes nothing";
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("\"Nowhere\""), std::string::npos) << log.Errors()[0];
}

TEST_F(NodeExtendTree, SetAlphaOnASpriteRendererKeepsItsOtherChannels) {
    auto* renderer = a->AddComponent<engine::render::SpriteRenderer>();
    renderer->SetColor({0.2f, 0.4f, 0.6f, 1});
    NodeExtend::SetAlpha(*renderer, 0.25f);
    EXPECT_EQ(renderer->GetColor(), (engine::Color{0.2f, 0.4f, 0.6f, 0.25f}));
    // An integer is taken on a scale of 0 to 255, so 51 gives 51 / 255 = 0.2. A float is used
    // directly, which means that 1 and 1.f ask for very different alphas.
    NodeExtend::SetAlpha(*renderer, 51);
    EXPECT_FLOAT_EQ(renderer->GetColor().a, 0.2f);
    EXPECT_FLOAT_EQ(renderer->GetColor().g, 0.4f);
}

// The orthographic size is half the visible height: a size of 5 shows 10 units from bottom to top,
// and the width follows from the screen's proportions.
engine::render::Camera* MakeCamera(const std::string& name, Vector3 position, float size) {
    Node* node = Node::Create(name);
    node->GetTransform()->SetPosition(position);
    auto* camera = node->AddComponent<engine::render::Camera>();
    camera->SetOrthographicSize(size);
    return camera;
}

TEST_F(NodeExtendTree, ConvertToWorldMovesAPointOntoTheMainCamerasDepthPlane) {
    engine::platform::Device::SetScreenSize(1080, 1920);
    // This has to come before the camera is made, as it checks the result without one.
    ExpectNear(NodeExtend::ConvertToWorld(Vector3{1, 2, 3}), {1, 2, 3});  // no main camera: unchanged
    MakeCamera("Main Camera", {4, 1, -10}, 5);
    // x and y stay the same and z becomes 0, even though the camera stands at -10 and away from
    // the origin.
    ExpectNear(NodeExtend::ConvertToWorld(Vector3{1, 2, 3}), {1, 2, 0});
    T(a1).SetPosition({-2, 6, -4});
    ExpectNear(NodeExtend::ConvertToWorld(T(a1)), {-2, 6, 0});
}

// A point seen by a UI camera is where the main camera shows the same place of the screen.
TEST_F(NodeExtendTree, CameraToUIPosGoesThroughTheViewportOfTheGivenCamera) {
    // The screen is half as wide as it is high, which gives the widths used below: 10 units for
    // the UI camera and 5 for the main one.
    engine::platform::Device::SetScreenSize(1000, 2000);
    engine::render::Camera* ui = MakeCamera("UI Camera", {100, 0, -10}, 10);
    ExpectNear(NodeExtend::CameraToUIPos(Vector3{1, 2, 0}, *ui), {1, 2, 0});  // no main camera: unchanged
    MakeCamera("Main Camera", {0, 0, -10}, 5);
    // (102.5, 5) is at (0.75, 0.75) of the UI camera's viewport (x 95..105, y -10..10); the main camera
    // (x -2.5..2.5, y -5..5) shows (1.25, 2.5) there.
    ExpectNear(NodeExtend::CameraToUIPos(Vector3{102.5f, 5, 0}, *ui), {1.25f, 2.5f, 0});
    // The centre of one view maps to the centre of the other, however far apart the cameras stand.
    T(a).SetPosition({100, 0, 0});
    ExpectNear(NodeExtend::CameraToUIPos(T(a), *ui), {0, 0, 0});
}

TEST_F(NodeExtendTree, DestroySelfAndDestroysInChildrenTakeEffectAtTheEndOfTheFrame) {
    NodeExtend::DestroySelf(T(a1));
    // Destruction is only scheduled, so the node is still there until the frame has run. Code
    // after the call may still use it within the same frame.
    EXPECT_FALSE(a1->IsDestroyed());
    engine::Engine::Get().RunFrames(1);
    EXPECT_EQ(a->ChildCount(), 0);

    // The inactive B is removed along with A, and the root itself stays.
    NodeExtend::DestroysInChildren(T(root));
    engine::Engine::Get().RunFrames(1);
    EXPECT_EQ(root->ChildCount(), 0);
    EXPECT_FALSE(root->IsDestroyed());
}

TEST_F(NodeExtendTree, ChildArrayAndNullChecks) {
    // Only direct children are listed, in the order of creation and including inactive ones; A1
    // and B1 do not appear.
    auto children = NodeExtend::GetChildArray(T(root));
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0], &T(a));
    EXPECT_EQ(children[1], &T(b));
    EXPECT_TRUE(NodeExtend::GetChildArray(T(a1)).empty());

    // A handle notices when its node is destroyed, so it reads as null afterwards. It is made
    // before the destruction, and the raw pointer is not used again after it.
    engine::Ptr<Node> handle(b1);
    EXPECT_TRUE(NodeExtend::IsNull(nullptr));
    EXPECT_FALSE(NodeExtend::IsNull(b1));
    EXPECT_TRUE(NodeExtend::IsNoNull(handle));
    engine::Object::DestroyImmediate(b1);
    EXPECT_TRUE(NodeExtend::IsNull(handle));
    EXPECT_FALSE(NodeExtend::IsNoNull(handle));
    EXPECT_TRUE(NodeExtend::IsNull(engine::Ptr<Node>()));
}

TEST_F(NodeExtendTree, DistancesBetweenWorldPositions) {
    T(root).SetLocalPosition({1, 1, 0});
    T(a).SetLocalPosition({3, 4, 0});
    EXPECT_FLOAT_EQ(NodeExtend::GetDistance(T(root), T(a)), 5);
    // FastDistance leaves out the square root and returns the square: offsets of 3 and 4 give 25
    // where GetDistance gives 5. Limits compared with it must be squared too.
    EXPECT_FLOAT_EQ(TransformExtend::FastDistance(T(root), T(a)), 25);
    // A stands at (4, 5, 0) in the world, so only the z difference of 2 is left, which shows that
    // depth is counted.
    EXPECT_FLOAT_EQ(TransformExtend::FastDistance(T(a), Vector3{4, 5, 2}), 4);
}

TEST_F(NodeExtendTree, ToAngleGoesRoundFromBelow) {
    T(root).SetLocalPosition({10, 10, 0});
    struct Case {
        Vector2 point;
        float degrees;
    };
    // Straight below the transform is 0, and the angle grows anticlockwise: right 90, above 180,
    // left 270. Results stay positive, so the lower left is 315 and not -45.
    for (Case c : {Case{{10, 5}, 0}, Case{{20, 10}, 90}, Case{{15, 15}, 135}, Case{{10, 20}, 180}, Case{{0, 10}, 270},
                   Case{{5, 5}, 315}}) {
        SCOPED_TRACE(c.degrees);
        EXPECT_NEAR(NodeExtend::ToAngle(T(root), c.point), c.degrees, 1e-3f);
    }
    // A turn of 90 is taken off the angle: 135 becomes 45.
    T(root).SetLocalRotation(90);  // the point is seen in the transform's own axes: up-right becomes down-right
    EXPECT_NEAR(NodeExtend::ToAngle(T(root), {15, 15}), 45, 1e-3f);
}

TEST_F(NodeExtendTree, FullNameJoinsTheChainWithoutTheEnvironmentCanvas) {
    EXPECT_EQ(NodeExtend::GetFullName(T(a1)), "Root.A.A1");
    EXPECT_EQ(NodeExtend::GetFullName(T(root)), "Root");
    // A root with exactly this name is left out, so the path starts at the panel below it.
    Node* canvas = Node::Create("Canvas (Environment)");
    Node* ok = Node::CreateChild("Ok", Node::CreateChild("Panel", canvas));
    EXPECT_EQ(NodeExtend::GetFullName(*ok->GetTransform()), "Panel.Ok");
}

class NodeExtendRect : public testing::Test {
protected:
    void SetUp() override {
        panel = Node::CreateUI("Panel");
        rect = panel->GetRectTransform();
    }
    Node* panel;
    engine::RectTransform* rect;
};

TEST_F(NodeExtendRect, SizePivotAndAnchoredPosition) {
    NodeExtend::SetWidth(*rect, 40);
    // A new panel measures 100 by 100, and setting the width leaves that height alone.
    EXPECT_EQ(NodeExtend::Rect(*rect).Size(), (Vector2{40, 100}));
    NodeExtend::SetHeight(*rect, 30);
    EXPECT_EQ(NodeExtend::Rect(*rect).Size(), (Vector2{40, 30}));
    NodeExtend::SetSize(*rect, 12, 34);
    EXPECT_EQ(rect->Size(), (Vector2{12, 34}));
    // A single number is used for both sides.
    NodeExtend::SetSize(*rect, 8);
    EXPECT_EQ(rect->Size(), (Vector2{8, 8}));

    NodeExtend::SetPivot(*rect, 0, 1);
    EXPECT_EQ(rect->Pivot(), (Vector2{0, 1}));

    NodeExtend::SetAnchorPos(*rect, 3, 4);
    EXPECT_EQ(rect->AnchoredPosition(), (Vector2{3, 4}));
    NodeExtend::SetAnchorPosX(*rect, 7);
    EXPECT_EQ(rect->AnchoredPosition(), (Vector2{7, 4}));
    NodeExtend::SetAnchorPosY(*rect, 9);
    EXPECT_EQ(rect->AnchoredPosition(), (Vector2{7, 9}));
    NodeExtend::SetAnchorPos(*rect, Vector2{1, 2});
    EXPECT_EQ(rect->AnchoredPosition(), (Vector2{1, 2}));
}

// Anchors at opposite corners tie the child's size to the panel's. The size asked for is the final
// one, so the helper has to allow for the panel's 100 by 100: 40 less in width and 30 less in
// height.
TEST_F(NodeExtendRect, SizeFollowsStretchedAnchors) {
    Node* child = Node::CreateUI("Fill", panel);
    engine::RectTransform* fill = child->GetRectTransform();
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    NodeExtend::SetSize(*fill, 60, 70);  // the panel is 100 x 100
    EXPECT_EQ(fill->Size(), (Vector2{60, 70}));
}

TEST_F(NodeExtendRect, PlainTransformsAreNoRectangles) {
    Node* plain = Node::Create("Plain");
    Transform& t = *plain->GetTransform();
    // AsRT is the way to ask whether a transform is a rectangle, because it answers with null.
    EXPECT_EQ(NodeExtend::AsRT(t), nullptr);
    EXPECT_EQ(NodeExtend::AsRT(*rect), rect);
    Marker* onPanel = panel->AddComponent<Marker>();
    // From any component, AsRT goes through the node to its rectangle.
    EXPECT_EQ(NodeExtend::AsRT(*onPanel), rect);
    // The helpers that need a rectangle throw std::bad_cast on a plain transform, so callers that
    // are not sure of the type should ask AsRT first.
    EXPECT_THROW(NodeExtend::SetWidth(t, 1), std::bad_cast);
    EXPECT_THROW(NodeExtend::SetAnchorPos(t, 1, 1), std::bad_cast);
    EXPECT_THROW(NodeExtend::Rect(t), std::bad_cast);
}

}  // namespace
