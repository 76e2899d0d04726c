/*
 * Checks the pool that keeps idle events for reuse, using a separate pool in each test. Events go
 * in through Recycle, which takes ownership, and come out by class: a plain Get gives null when
 * there is none, while GetOrCreate makes a new one.
 */
#include <gtest/gtest.h>

#include <typeindex>

#include "event_fixtures.h"

namespace events_test {
namespace {

// Replaces Release so that the test can see how often the pool calls it.
struct ReleaseCounting : EventBase<int> {
    void Release() override { ++releases; }
    int releases = 0;
};

TEST(EventPoolTest, EmptyPoolGivesNothing) {
    EventPool pool;
    EXPECT_EQ(pool.Get(typeid(Ping)), nullptr);
}

TEST(EventPoolTest, GivesBackTheMostRecentlyRecycledInstance) {
    EventPool pool;
    auto first = std::make_unique<Ping>();
    auto second = std::make_unique<Ping>();
    Ping* firstRaw = first.get();
    Ping* secondRaw = second.get();
    pool.Recycle(std::move(first));
    pool.Recycle(std::move(second));

    auto taken = pool.GetOrCreate<Ping>();
    EXPECT_EQ(taken.get(), secondRaw);
    // The last one in came out first, so the older instance is next, and after it the pool is
    // empty.
    EXPECT_EQ(pool.Get(typeid(Ping)).get(), firstRaw);
    EXPECT_EQ(pool.Get(typeid(Ping)), nullptr);
}

TEST(EventPoolTest, GetWithValuesReusesAndInitialises) {
    EventPool pool;
    auto evt = pool.Get(Witness<Ping>::_, 5);
    EXPECT_EQ(evt->Value(), 5);
    Ping* raw = evt.get();
    pool.Recycle(std::move(evt));

    auto again = pool.Get(Witness<Ping>::_, 6);
    EXPECT_EQ(again.get(), raw);
    EXPECT_EQ(again->Value(), 6);
}

TEST(EventPoolTest, KeysByExactRuntimeClass) {
    EventPool pool;
    std::unique_ptr<BaseEvent> derived = std::make_unique<DerivedEvent>();
    IEvent* raw = derived.get();
    // The pointer's static type is BaseEvent, but the pool files the object under its runtime
    // class, so a request for BaseEvent must not find it.
    pool.Recycle(std::move(derived));

    EXPECT_EQ(pool.Get(typeid(BaseEvent)), nullptr);
    EXPECT_NE(pool.GetOrCreate<BaseEvent>().get(), raw);
    EXPECT_EQ(pool.GetOrCreate<DerivedEvent>().get(), raw);
}

TEST(EventPoolTest, RecycleReleasesTheEvent) {
    EventPool pool;
    pool.Recycle(std::make_unique<ReleaseCounting>());
    EXPECT_EQ(pool.GetOrCreate<ReleaseCounting>()->releases, 1);
}

TEST(EventPoolTest, ClearDropsIdleEvents) {
    struct Tag;
    using Idle = Counted<Tag, int>;
    EventPool pool;
    pool.Recycle(std::make_unique<Idle>());
    pool.Recycle(std::make_unique<Idle>());
    pool.Clear();
    EXPECT_EQ(Idle::destroyed, 2);
    EXPECT_EQ(pool.Get(typeid(Idle)), nullptr);
}

TEST(EventPoolTest, RecyclingNothingIsAnError) {
    EventPool pool;
    EXPECT_THROW(pool.Recycle(std::unique_ptr<IEvent>()), std::invalid_argument);
}

}  // namespace
}  // namespace events_test
