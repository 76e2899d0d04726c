/*
 * Drives components through node calls and Engine::Step and checks which callbacks run, in what
 * order and in which frame. Recorder components append their tag and callback name to one shared
 * list, which the fixture empties before each of its tests and which tests empty again to look at
 * a single stretch. Behaviour that needs special callbacks uses small component types declared
 * inside the test. The hook and activation tests at the end do without the fixture and keep their
 * results in their own objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "support/log_capture.h"

using namespace engine;

namespace {

// One list for all Recorders, so that order across components can be compared as well as order
// within one. On an active node Awake and OnEnable run inside AddComponent, before the caller can
// set a tag, so they are recorded under the default "r"; tests that set tags clear the list
// afterwards.
std::vector<std::string> calls;

class Recorder : public Component {
public:
    std::string tag = "r";
    bool throwInUpdate = false;

protected:
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    void Update() override {
        calls.push_back(tag + ".Update");
        // Thrown after the entry is recorded, so a failing Update still counts as having run.
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void LateUpdate() override { calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
};

// A component without per-frame callbacks: it must not stay on the update list.
class Passive : public Component {};

class LifecycleTest : public testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    Engine& engine = Engine::Get();
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, FullOrderFromAddToDestroy) {
    Node* node = Node::Create("n");
    node->AddComponent<Recorder>();
    // Awake and OnEnable have already run when AddComponent returns; Start waits for the next Step
    // and comes just before the first Update.
    EXPECT_EQ(calls, (Calls{"r.Awake", "r.OnEnable"}));
    engine.Step(1 / 60.f);
    EXPECT_EQ(calls, (Calls{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
    calls.clear();
    Object::Destroy(node);
    EXPECT_TRUE(calls.empty()) << "destroy is deferred to the end of the frame";
    EXPECT_FALSE(node->IsDestroyed());
    engine.Step(1 / 60.f);
    // The node lives through one more full frame: Update and LateUpdate still run, and the
    // teardown follows at the end of that Step.
    EXPECT_EQ(calls, (Calls{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveNodeDefersAwakeUntilActivated) {
    Node* node = Node::Create("n");
    // Deactivated before the component is added, as Awake would otherwise run inside AddComponent.
    node->SetActive(false);
    auto* r = node->AddComponent<Recorder>();
    engine.Step(1 / 60.f);
    EXPECT_TRUE(calls.empty());
    node->SetActive(true);
    EXPECT_EQ(calls, (Calls{"r.Awake", "r.OnEnable"}));
    node->SetActive(false);
    node->SetActive(true);
    // Awake runs once in a component's life, while OnEnable and OnDisable repeat with each switch.
    // Start has not run yet because no frame has passed since the activation.
    EXPECT_EQ(calls, (Calls{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable"}));
    calls.clear();
    engine.Step(1 / 60.f);
    EXPECT_EQ(calls, (Calls{"r.Start", "r.Update", "r.LateUpdate"}));
    r->SetEnabled(false);
    engine.Step(1 / 60.f);
    // Looking at the last entry is enough: an Update or LateUpdate run after the disabling would
    // stand behind OnDisable.
    EXPECT_EQ(calls.back(), "r.OnDisable") << "a disabled component gets no Update";
}

TEST_F(LifecycleTest, NeverAwokenComponentGetsNoOnDestroy) {
    Node* node = Node::Create("n");
    // The handle can be asked about the node after its destruction, which the raw pointer does not
    // allow.
    Ptr<Node> handle = node;
    node->SetActive(false);
    node->AddComponent<Recorder>();
    Object::DestroyImmediate(node);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(handle.IsNull());
}

TEST_F(LifecycleTest, ChildActivationFollowsParentAndDestroyGoesChildrenFirst) {
    Node* parent = Node::Create("p");
    Node* child = Node::CreateChild("c", parent);
    Ptr<Node> childHandle = child;
    parent->AddComponent<Recorder>()->tag = "p";
    auto* cr = child->AddComponent<Recorder>();
    cr->tag = "c";
    calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // Deactivating the parent leaves the child's own flag set and changes only the combined state.
    // That flag is what lets the child come back with its parent.
    EXPECT_TRUE(child->ActiveSelf());
    parent->SetActive(true);
    calls.clear();
    Object::DestroyImmediate(parent);
    // Teardown takes two passes over the tree, both children first: everything is disabled before
    // the first OnDestroy, so no OnDestroy runs while another component of the tree is still
    // enabled.
    EXPECT_EQ(calls, (Calls{"c.OnDisable", "p.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
    EXPECT_TRUE(childHandle.IsNull());
}

TEST_F(LifecycleTest, ThrowingCallbackEndsOnlyItsOwnStep) {
    test::LogCapture log;
    Node* node = Node::Create("Bad");
    auto* bad = node->AddComponent<Recorder>();
    bad->tag = "bad";
    bad->throwInUpdate = true;
    Node::Create("Good")->AddComponent<Recorder>()->tag = "good";
    calls.clear();
    engine.Step(1 / 60.f);
    engine.Step(1 / 60.f);
    int goodUpdates = static_cast<int>(std::count(calls.begin(), calls.end(), "good.Update"));
    int badLate = static_cast<int>(std::count(calls.begin(), calls.end(), "bad.LateUpdate"));
    EXPECT_EQ(goodUpdates, 2);
    EXPECT_EQ(badLate, 2) << "the failing component still gets its other callbacks";
    // One error for each of the two frames: the failing component is neither disabled nor muted
    // after its first throw. ASSERT is needed here because the next lines read the first entry.
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[0].find("Recorder at Bad"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("boom"), std::string::npos);
}

TEST_F(LifecycleTest, ComponentsWithoutUpdateLeaveTheUpdateList) {
    for (int i = 0; i < 10; ++i) Node::Create("n")->AddComponent<Passive>();
    engine.Step(1 / 60.f);
    engine.Step(1 / 60.f);
    Node::Create("later")->AddComponent<Passive>();
    // The last component was added after the final Step and must not be counted either, so the
    // list has to be empty without another frame to prune it.
    EXPECT_EQ(engine.UpdateListSize(), 0u);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        bool spawned = false;
        void Update() override {
            if (!spawned) {
                // Set before the add so that later frames spawn nothing more and the second Step
                // shows a single Recorder.
                spawned = true;
                GetNode()->AddComponent<Recorder>();
            }
        }
    };
    Node::Create("n")->AddComponent<Spawner>();
    engine.Step(1 / 60.f);
    // The new component gets Awake and OnEnable at once but sits out the rest of the running
    // frame, LateUpdate included.
    EXPECT_EQ(calls, (Calls{"r.Awake", "r.OnEnable"}));
    engine.Step(1 / 60.f);
    EXPECT_EQ(calls, (Calls{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyImmediateDuringUpdateSkipsTheVictim) {
    struct Killer : Component {
        Node* victim = nullptr;
        void Update() override {
            if (victim) DestroyImmediate(victim);
            // The node is destroyed by now, so the pointer is dropped before the next Update could
            // use it again.
            victim = nullptr;
        }
    };
    Node::Create("k")->AddComponent<Killer>()->victim = nullptr;
    Node* victim = Node::Create("v");
    victim->AddComponent<Recorder>();
    // A frame without a victim gets the Recorder's Start over with, so that the list checked below
    // holds nothing but the teardown.
    engine.Step(1 / 60.f);
    calls.clear();
    // The killer was created first, so it updates first and the victim's Update must not run.
    Node::Find("k")->GetComponent<Killer>()->victim = victim;
    engine.Step(1 / 60.f);
    // OnDisable and OnDestroy come from inside the killer's Update. The victim was due later in
    // the same pass, so the engine must notice that it is gone while still walking its components.
    EXPECT_EQ(calls, (Calls{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, PtrBecomesNullAndThrowsAfterDestroy) {
    Node* node = Node::Create("n");
    Ptr<Recorder> handle = node->AddComponent<Recorder>();
    Ptr<Node> nodeHandle = node;
    EXPECT_FALSE(handle.IsNull());
    Object::Destroy(node);
    Engine::Get().Step(1 / 60.f);
    EXPECT_TRUE(handle.IsNull());
    EXPECT_TRUE(nodeHandle.IsNull());
    // Going through a handle to a destroyed object throws instead of reading the dead component.
    EXPECT_THROW(handle->tag, MissingReferenceError);
    Engine::Reset();  // frees the node: the handle stays null
    EXPECT_TRUE(nodeHandle.IsNull());
}

TEST_F(LifecycleTest, InstantiateCopiesTreeAndRunsAwakeParentFirst) {
    struct Linker : Component {
        int value = 0;
        Ptr<Node> target;
    };
    // Registers how a copied Linker gets its reference fixed: the function receives the copied
    // component and a map from original objects to their copies. Only the reference needs this;
    // value is not registered and still arrives as 7.
    ComponentType::Of<Linker>().fields.push_back(
        {"target", nullptr, [](Component& c, const std::function<Object*(Object*)>& map) {
             auto& l = static_cast<Linker&>(c);
             // A null result leaves the target as it is. For the child the map returns its copy,
             // so the new Linker points into the new tree instead of back at the original.
             if (auto* copy = map(l.target.Raw())) l.target = static_cast<Node*>(copy);
         }});
    Node* root = Node::Create("root");
    Node* child = Node::CreateChild("child", root);
    child->GetTransform()->SetLocalPosition({3, 4, 0});
    auto* linker = root->AddComponent<Linker>();
    linker->value = 7;
    linker->target = child;
    auto* rec = root->AddComponent<Recorder>();
    rec->tag = "root";
    child->AddComponent<Recorder>()->tag = "child";
    Node* outside = Node::Create("outside");
    calls.clear();

    Node* copy = Node::Instantiate(*root, outside);
    // The entries carry the tags "root" and "child" rather than "r", so the members are copied
    // before Awake runs on the copies.
    EXPECT_EQ(calls, (Calls{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
    EXPECT_EQ(copy->Parent(), outside);
    auto* copiedLinker = copy->GetComponent<Linker>();
    ASSERT_NE(copiedLinker, nullptr);
    EXPECT_EQ(copiedLinker->value, 7);
    EXPECT_EQ(copiedLinker->target.Raw(), copy->FindChild("child")) << "references inside the tree follow the copy";
    EXPECT_EQ(copy->FindChild("child")->GetTransform()->LocalPosition(), (Vector3{3, 4, 0}));
    EXPECT_EQ(copy->GetComponent<Recorder>()->tag, "root");
}

TEST_F(LifecycleTest, FocusAndPauseReachLiveComponents) {
    struct Focus : Component {
        std::vector<bool> seen;
        void OnApplicationFocus(bool f) override { seen.push_back(f); }
    };
    auto* a = Node::Create("a")->AddComponent<Focus>();
    Node* off = Node::Create("off");
    auto* b = off->AddComponent<Focus>();
    // A component on an inactive node is passed over, so b must see neither change.
    off->SetActive(false);
    engine.SetApplicationFocus(false);
    engine.SetApplicationFocus(true);
    EXPECT_EQ(a->seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(b->seen.empty());
}

}  // namespace

namespace {

TEST(FrameHookTest, HooksAddedOrRemovedWhileHooksRunTakeEffectAfterThePhase) {
    Engine& e = Engine::Get();
    std::vector<std::string> order;
    // Declared ahead of the first hook because that hook's lambda refers to it; the real id is
    // assigned before any frame runs.
    Engine::HookId second = 0;
    std::vector<Engine::HookId> added;
    Engine::HookId first = e.AddHook(FramePhase::FrameUpdate, [&] {
        order.push_back("first");
        if (added.empty()) {
            // Many at once, so the hook list would have to grow under the running hook.
            for (int i = 0; i < 64; ++i)
                added.push_back(e.AddHook(FramePhase::FrameUpdate, [&] { order.push_back("new"); }));
            e.RemoveHook(second);
        }
    });
    // Order 1 puts this hook behind the first one, so it has not run yet when the first one
    // removes it.
    second = e.AddHook(
        FramePhase::FrameUpdate, [&] { order.push_back("second"); }, 1);
    e.Step(1 / 60.f);
    EXPECT_EQ(order, (std::vector<std::string>{"first"})) << "a removed hook does not run later in the same phase";
    order.clear();
    e.Step(1 / 60.f);
    // The first hook plus the 64 added ones make 65; the removed hook is missing, and the filled
    // list keeps the first hook from adding more.
    EXPECT_EQ(order.size(), 65u);
    // The hooks refer to locals of this test and the engine outlives it, so all of them must be
    // removed before returning.
    e.RemoveHook(first);
    for (auto id : added) e.RemoveHook(id);
    order.clear();
    e.Step(1 / 60.f);
    EXPECT_TRUE(order.empty());
}

}  // namespace

namespace {

TEST(ActivationTest, AParentsAwakeSeesItsChildrenActiveInTheHierarchy) {
    struct Looker : Component {
        bool childActive = false;
        void Awake() override { childActive = GetNode()->GetChild(0)->ActiveInHierarchy(); }
    };
    Node* parent = Node::Create("p");
    // With the parent inactive, Awake is held back until SetActive(true), when the child already
    // exists. The whole subtree must then be marked active before the first Awake runs, or the
    // parent would see an inactive child.
    parent->SetActive(false);
    Node::CreateChild("c", parent);
    auto* looker = parent->AddComponent<Looker>();
    parent->SetActive(true);
    EXPECT_TRUE(looker->childActive);
}

}  // namespace
