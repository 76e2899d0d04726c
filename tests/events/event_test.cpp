/*
 * Checks events on their own, without dispatcher or pool: the values before and after Initialize,
 * what Release leaves alone, access through the read-only interface, and the witness constant that
 * names a class.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "event_fixtures.h"

namespace events_test {
namespace {

TEST(EventTest, FreshEventHoldsDefaultValuesUntilInitialised) {
    Seven evt;
    EXPECT_EQ(evt.Timestamp(), 0);
    EXPECT_EQ(evt.Field1(), 0);
    EXPECT_FALSE(evt.Field2());
    EXPECT_EQ(evt.Field5(), "");
    EXPECT_EQ(evt.Field7(), 0);
}

TEST(EventTest, InitializeStampsAndWritesEveryField) {
    Seven evt;
    // Ticks read before and after the call bracket the stamp, so the test needs no exact time.
    const int32_t before = engine::Time::TickCount();
    evt.Initialize(1, true, 2.5f, 3.25, "four", 'c', 7L);
    EXPECT_GE(evt.Timestamp(), before);
    EXPECT_LE(evt.Timestamp(), engine::Time::TickCount());
    EXPECT_EQ(evt.Field1(), 1);
    EXPECT_TRUE(evt.Field2());
    EXPECT_EQ(evt.Field3(), 2.5f);
    EXPECT_EQ(evt.Field4(), 3.25);
    EXPECT_EQ(evt.Field5(), "four");
    EXPECT_EQ(evt.Field6(), 'c');
    EXPECT_EQ(evt.Field7(), 7L);
}

TEST(EventTest, ReleaseClearsNothing) {
    Ping evt;
    evt.Initialize(42);
    evt.Release();
    // A recycled event thus keeps its old values until the next Initialize overwrites them.
    EXPECT_EQ(evt.Value(), 42);
}

TEST(EventTest, ValuesAreReadableThroughTheReadOnlyView) {
    struct Pair : EventBase<int, std::string> {};
    Pair evt;
    evt.Initialize(3, "x");
    const IReadonlyEvent<int, std::string>& view = evt;
    EXPECT_EQ(view.Field1(), 3);
    EXPECT_EQ(view.Field2(), "x");
}

TEST(EventTest, WitnessIsANullPointerOfItsClass) {
    // Checked while compiling: the pointer itself is const, but the class it points to is not.
    static_assert(std::is_same_v<decltype(Witness<Ping>::_), Ping* const>);
    EXPECT_EQ(Witness<Ping>::_, nullptr);
}

}  // namespace
}  // namespace events_test
