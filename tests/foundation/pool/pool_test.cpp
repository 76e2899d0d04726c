/*
 * Exercises two ways of reusing objects: NodePool hands out engine nodes made from a prototype,
 * and ObjectPoolSet keeps plain C++ objects in a pool for their exact type. Nodes go back through
 * their PooledObject component, by hand or on a timer, while plain objects are moved back in as
 * unique_ptr. The node queue is first in, first out and holds back its last node; the object pools
 * are last in, first out. Raw addresses tell a reused object from a new one, and counters show
 * which callbacks ran.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "foundation/pool/node_pool.h"
#include "foundation/pool/object_pool.h"

using namespace App::Pool;
using engine::Node;

namespace {

TEST(NodePoolTest, QueueKeepsItsLastNodeAndHandsOutTheOldest) {
    Node* prototype = Node::Create("Coin");
    NodePool pool;
    int made = 0;
    pool.OnNewObjectInstantiated().AddListener([&](Node&) { ++made; });

    Node* a = pool.Get(*prototype);
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(a->ActiveSelf()) << "handed out inactive";
    a->SetActive(true);
    a->GetComponent<PooledObject>()->Recycle();
    // Only a is queued here, so the pool makes a second node and made goes from 1 to 2. Once b is
    // queued too, the next Get takes a and leaves b behind.
    Node* b = pool.Get(*prototype);
    EXPECT_NE(a, b) << "a queue of one is not used";
    EXPECT_EQ(made, 2);
    b->SetActive(true);
    b->GetComponent<PooledObject>()->Recycle();
    EXPECT_EQ(pool.Get(*prototype), a) << "two queued: the one recycled first comes out";
    EXPECT_EQ(made, 2);
}

TEST(NodePoolTest, RecycleDetachesAndResetsPlacement) {
    Node* prototype = Node::Create("Coin");
    Node* parent = Node::Create("Bar");
    parent->GetTransform()->SetPosition({5, 5, 0});
    NodePool pool;
    Node* n = pool.Get(*prototype);
    n->SetActive(true);
    n->SetParent(parent, false);
    n->GetTransform()->SetLocalRotation(30);
    // The parent and the rotation of 30 are what Recycle has to undo; a node that kept either
    // would fail the checks below.
    n->GetComponent<PooledObject>()->Recycle();
    EXPECT_EQ(n->Parent(), nullptr);
    EXPECT_EQ(n->GetTransform()->Position(), (engine::Vector3{0, 0, 0}));
    EXPECT_FLOAT_EQ(n->GetTransform()->Rotation(), 0);
    EXPECT_FALSE(n->ActiveSelf());
}

TEST(NodePoolTest, TimedReturnAfterDurationIsExceededAndDisablingCancelsIt) {
    Node* prototype = Node::Create("Spark");
    NodePool pool;
    // 0.25 s frames: exactly 2 s after 8 frames, the return comes on the 9th.
    auto* info = pool.Get<PooledObject>(*prototype);
    info->GetNode()->SetActive(true);
    info->SetMethod(PooledObject::RecycleMethod::Time);
    info->SetDuration(2);
    // 0.25 is exact in binary floating point, so eight frames add up to 2 without rounding, and
    // the check can tell a duration that is reached from one that is exceeded.
    engine::Engine::Get().RunFrames(8, 0.25f);
    EXPECT_TRUE(info->GetNode()->ActiveSelf());
    engine::Engine::Get().RunFrames(1, 0.25f);
    EXPECT_FALSE(info->GetNode()->ActiveSelf());
    EXPECT_EQ(pool.Pool().begin()->second.size(), 1u);

    // The queue holds one node, which is not handed out, so this is a second node with a
    // PooledObject of its own.
    auto* other = pool.Get<PooledObject>(*prototype);
    other->GetNode()->SetActive(true);
    other->SetMethod(PooledObject::RecycleMethod::Time);
    other->SetDuration(0.1f);
    // Switched off before its 0.1 s are over, the node falls back to Manual, so no timed return is
    // left pending.
    other->GetNode()->SetActive(false);
    EXPECT_EQ(other->Method(), PooledObject::RecycleMethod::Manual);
}

TEST(NodePoolTest, NodeNotFromAPoolIsDestroyedAndClearDestroysQueued) {
    // Added by hand, this component belongs to no pool, so Recycle has no queue to return the node
    // to.
    auto* loose = Node::Create("Loose")->AddComponent<PooledObject>();
    engine::Ptr<Node> looseNode = loose->GetNode();
    loose->Recycle();
    NodePool pool;
    Node* prototype = Node::Create("P");
    Node* a = pool.Get(*prototype);
    a->GetComponent<PooledObject>()->Recycle();
    engine::Ptr<Node> queued = a;
    pool.Clear();
    // Destruction takes effect at the end of a frame, so one step must pass before the two
    // pointers read null.
    engine::Engine::Get().Step(1 / 60.f);
    EXPECT_TRUE(looseNode.IsNull());
    EXPECT_TRUE(queued.IsNull());
    EXPECT_TRUE(pool.Pool().empty());
}

struct Bullet : IReusable {
    // Static because the count is read after the objects are gone. The derived types share it, so
    // a test resets it before counting.
    static inline int destroyed = 0;
    int actives = 0, recycles = 0;
    void OnActive() override { ++actives; }
    void OnRecycle() override { ++recycles; }
    void Destroy() override { ++destroyed; }
};
struct OtherBullet : Bullet {};
struct NotReusable {};

TEST(ObjectPoolTest, StackOrderCallbacksAndTypeChecks) {
    ObjectPoolSet set;
    auto a = set.Get<Bullet>();
    auto b = set.Get<Bullet>();
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->actives, 1);
    EXPECT_EQ(b->actives, 1);
    Bullet* raw = b.get();
    set.Recycle(std::move(a));
    set.Recycle(std::move(b));
    EXPECT_EQ(set.GetPool<Bullet>().GetCount(), 2);
    auto again = set.Get<Bullet>();
    EXPECT_EQ(again.get(), raw) << "last in, first out";
    EXPECT_EQ(again->recycles, 1);
    EXPECT_EQ(again->actives, 2);

    ObjectPool<> runtime(ReusableType::Of<Bullet>());
    runtime.Recycle(std::make_unique<OtherBullet>());
    EXPECT_EQ(runtime.GetCount(), 0) << "another exact type is ignored";
    runtime.Recycle(std::make_unique<Bullet>());
    // The count starts at zero just before Clear, so the 1 below stands for the single Bullet in
    // the runtime pool.
    Bullet::destroyed = 0;
    runtime.Clear();
    EXPECT_EQ(Bullet::destroyed, 1);

    ObjectPool<Bullet> typed;
    typed.Recycle(std::make_unique<Bullet>());
    typed.Clear();
    EXPECT_EQ(Bullet::destroyed, 1) << "the typed pool's Clear does not call Destroy";
}

struct LooseBullet : Bullet {};  // named nowhere as a pooled type

// An object returned through its base type gets the pool of its exact type, made then, with OnRecycle.
TEST(ObjectPoolTest, RecycleMakesThePoolOfTheExactTypeWhenThereIsNone) {
    ObjectPoolSet set;
    auto other = std::make_unique<OtherBullet>();
    ReusableType::Of<OtherBullet>();  // named somewhere in the run: its pool can make new ones
    OtherBullet* raw = other.get();
    set.Recycle(std::unique_ptr<Bullet>(std::move(other)));
    EXPECT_EQ(raw->recycles, 1);
    ASSERT_EQ(set.Pools().count(typeid(OtherBullet)), 1u);
    auto back = set.Get<OtherBullet>();
    EXPECT_EQ(back.get(), raw);
    EXPECT_EQ(back->actives, 1);
    // back still owns the one recycled object, so the pool is empty and has to create another.
    EXPECT_NE(set.Get<OtherBullet>(), nullptr) << "and makes new ones";

    auto loose = std::make_unique<LooseBullet>();
    LooseBullet* looseRaw = loose.get();
    set.Recycle(std::unique_ptr<Bullet>(std::move(loose)));
    EXPECT_EQ(looseRaw->recycles, 1);
    // The pool is reached by its runtime key, because a typed Get would name LooseBullet and the
    // last check needs a type that was not named.
    IObjectPool& pool = *set.Pools().at(typeid(LooseBullet));
    EXPECT_EQ(pool.GetCount(), 1);
    EXPECT_EQ(pool.Get().get(), looseRaw);
    EXPECT_THROW(pool.Get(), std::logic_error) << "a type never named cannot be made";
}

TEST(ObjectPoolTest, TypeThatCannotBePooledIsRefusedAndNotRegistered) {
    ObjectPoolSet set;
    try {
        set.GetPool(ReusableType::Of<NotReusable>());
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(),
                     "Invalid target type for ObjectPool Type:NotReusable. Type has to be a class with IReusable "
                     "interface implemented.");
    }
    EXPECT_TRUE(set.Pools().empty());
}

}  // namespace
