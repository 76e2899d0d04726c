/*
 * Checks the node tree, along with engine time and the random generator. The node tests build
 * small trees and look at lookups by name, path and component type, at sibling order, and at what
 * outlives a scene change. Refused operations are expected to log one error and leave the tree as
 * it was. The time and random tests check that frames and seeds give repeatable values.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "support/log_capture.h"

using namespace engine;

namespace {

TEST(NodeTest, FindByNameAndPathOnlyActiveNodes) {
    Node* a = Node::Create("a");
    Node* b = Node::CreateChild("b", a);
    Node* c = Node::CreateChild("c", b);
    EXPECT_EQ(Node::Find("c"), c);
    EXPECT_EQ(Node::Find("a/b/c"), c);
    EXPECT_EQ(a->FindChild("b/c"), c);
    EXPECT_EQ(a->FindChild("c"), nullptr) << "FindChild names direct children";
    EXPECT_EQ(a->FindDescendant("c"), c);
    EXPECT_EQ(c->Path(), "a/b/c");
    b->SetActive(false);
    // The node c has not been switched off itself. Its inactive parent is enough to hide it from
    // the global search.
    EXPECT_EQ(Node::Find("c"), nullptr);
    EXPECT_EQ(a->FindChild("b/c"), c) << "a relative path finds inactive children";
}

TEST(NodeTest, SiblingOrderAndReparenting) {
    Node* p = Node::Create("p");
    Node* x = Node::CreateChild("x", p);
    Node* y = Node::CreateChild("y", p);
    Node* z = Node::CreateChild("z", p);
    // Moves z to the front, giving z, x, y. Sending x to the end then gives z, y, x.
    z->SetSiblingIndex(0);
    EXPECT_EQ(p->GetChild(0), z);
    EXPECT_EQ(p->GetChild(1), x);
    x->GetTransform()->SetAsLastSibling();
    EXPECT_EQ(p->GetChild(2), x);
    test::LogCapture log;
    // y is a child of p, so p would become its own ancestor. The call logs an error and p stays a
    // root.
    p->SetParent(y);  // a cycle is refused
    EXPECT_EQ(p->Parent(), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(NodeTest, SurviveSceneChange) {
    Node* keep = Node::Create("keep");
    keep->SetSurviveSceneChange(true);
    Ptr<Node> gone = Node::Create("gone");
    // The change is complete when the call returns, so the handle can be checked without stepping
    // a frame.
    Engine::Get().LoadScene("Next");
    EXPECT_TRUE(gone.IsNull());
    EXPECT_FALSE(keep->IsDestroyed());
    EXPECT_TRUE(keep->SurviveSceneChange());
    EXPECT_EQ(Node::Find("keep"), keep);
}

TEST(NodeTest, GetComponentFamily) {
    struct A : Component {};
    struct B : A {};
    Node* root = Node::Create("root");
    Node* child = Node::CreateChild("child", root);
    auto* b = child->AddComponent<B>();
    auto* a = root->AddComponent<A>();
    EXPECT_EQ(child->GetComponent<A>(), b) << "derived types match";
    EXPECT_EQ(root->GetComponentInChildren<B>(), b);
    EXPECT_EQ(child->GetComponentInParent<A>(), b);
    EXPECT_EQ(root->GetComponentsInChildren<A>().size(), 2u);
    child->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<B>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<B>(true), b);
    // The search upwards passes over the inactive node of b, although b itself would match, and
    // finds the component on the root.
    EXPECT_EQ(b->GetComponentInParent<A>(), a) << "inactive nodes are skipped going up";
}

TEST(NodeTest, TransformCannotBeDestroyed) {
    test::LogCapture log;
    Node* n = Node::Create("n");
    Object::DestroyImmediate(n->GetTransform());
    EXPECT_FALSE(n->GetTransform()->IsDestroyed());
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(TimeTest, HeadlessFramesAdvanceFixedScaledTime) {
    Time::SetTimeScale(0.5f);
    Engine::Get().RunFrames(60);
    EXPECT_EQ(Time::FrameCount(), 60);
    // 60 frames of 1/60 second make 1 second unscaled, and half of that at a time scale of 0.5.
    EXPECT_NEAR(Time::UnscaledTime(), 1.0, 1e-5);
    EXPECT_NEAR(Time::TimeSinceStart(), 0.5, 1e-5);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.5f / 60.f);
}

TEST(RandomTest, RangesAndSeeding) {
    Random::InitState(42);
    std::vector<int> first;
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 1000; ++i) {
        int v = Random::Range(0, 3);
        // The integer range leaves out its upper bound, so 0 to 3 yields 0, 1 or 2. The float
        // range may reach its upper bound.
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawMin |= v == 0;
        sawMax |= v == 2;
        if (i < 5) first.push_back(v);
        float f = Random::Range(1.f, 2.f);
        ASSERT_GE(f, 1.f);
        ASSERT_LE(f, 2.f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    // An empty range gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(42);
    for (int v : first) {
        EXPECT_EQ(Random::Range(0, 3), v);
        // The result is dropped on purpose. The first loop drew a float after each integer, so the
        // replay must draw one too or the sequence would shift.
        Random::Range(1.f, 2.f);
    }
}

}  // namespace
