/*
 * Pins down how a dispatcher delivers events: handler order and equality, matching by exact class,
 * reuse of pooled event instances, and what becomes of a send when a handler throws or changes the
 * list being walked. Sends go through a TestSender bound to a dispatcher local to the test, and
 * handlers write what they saw into logs that are compared afterwards. The later tests cover list
 * changes: a table of changes run through one parameterized test, then a change inside a nested
 * send, then a handler that destroys its own subscriber.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/time.h"
#include "event_fixtures.h"

namespace events_test {
namespace {

class EventDispatcherTest : public testing::Test {
protected:
    template <class E, class... Values>
    void Send(Values&&... values) {
        // The witness carries the event class as an argument, since the values alone do not tell
        // it: a single int fits both Ping and Pong.
        EventSender::DispatchEvent(&sender, Witness<E>::_, std::forward<Values>(values)...);
    }
    // A handler that notes its name and the event's value.
    EventHandler<Ping> Note(std::string name) {
        // Two calls with the same name give two unequal handlers, so a test that wants to
        // unregister one must keep it and pass it again. The handler captures the fixture and must
        // not be called after it is gone.
        return [this, name](const Ping& evt) { log.push_back(name + std::to_string(evt.Value())); };
    }

    std::vector<std::string> log;
    // Declared before sender and subscriber, so it is destroyed after them; the subscriber's
    // destructor still unregisters its handlers here.
    EventDispatcher bus;
    TestSender sender{bus};
    EventSubscriber subscriber;
};

TEST_F(EventDispatcherTest, HandlersRunInRegistrationOrderAndDuplicatesRunTwice) {
    EventHandler<Ping> a = Note("a");
    bus.Register(typeid(Ping), a);
    bus.Register(typeid(Ping), Note("b"));
    bus.Register(typeid(Ping), a);
    Send<Ping>(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1"}));

    log.clear();
    // Takes out one equal entry, the first: a, b, a becomes b, a, hence b2 before a2. Removing the
    // last one would log a2, b2, and removing both would log b2 alone.
    bus.Unregister(typeid(Ping), a);
    Send<Ping>(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b2", "a2"}));
}

TEST_F(EventDispatcherTest, MethodHandlersAreEqualByOwnerAndMethod) {
    struct Owner {
        void On(Ping& evt) { seen.push_back(evt.Value()); }
        std::vector<int> seen;
    } first, second;
    bus.Register(typeid(Ping), EventHandler<Ping>(&first, &Owner::On));
    bus.Register(typeid(Ping), EventHandler<Ping>(&second, &Owner::On));
    // A newly built handler is enough to unregister the earlier one, because owner and method are
    // compared. The second handler stays although it shares the method.
    bus.Unregister(typeid(Ping), EventHandler<Ping>(&first, &Owner::On));
    Send<Ping>(3);
    EXPECT_TRUE(first.seen.empty());
    EXPECT_EQ(second.seen, std::vector<int>{3});
}

TEST_F(EventDispatcherTest, OnlyHandlersOfTheExactClassGetTheEvent) {
    int baseCalls = 0;
    int anyCalls = 0;
    // DerivedEvent inherits from BaseEvent, yet the handler under BaseEvent must stay silent. The
    // second one is registered under the derived class but takes IEvent, so the cast confirms that
    // the real event arrives through the wider type.
    subscriber.Subscribe<BaseEvent>([&](BaseEvent&) { ++baseCalls; }, &sender)
        .Subscribe(
            RuntimeType::Of<DerivedEvent>(),
            [&](IEvent& evt) { anyCalls += dynamic_cast<DerivedEvent*>(&evt) != nullptr; }, &sender);
    Send<DerivedEvent>(1);
    EXPECT_EQ(baseCalls, 0);
    EXPECT_EQ(anyCalls, 1);
}

TEST_F(EventDispatcherTest, AHandlerOfAnotherClassFailsWithInvalidCast) {
    // Register accepts a key and a handler of different classes; the mismatch shows at the send,
    // although Ping and Pong both hold just one int.
    bus.Register(typeid(Ping), EventHandler<Pong>([](Pong&) {}));
    EXPECT_THROW(Send<Ping>(1), InvalidCastError);
}

TEST_F(EventDispatcherTest, SendsWithNoAndSevenValues) {
    int nothingCalls = 0;
    std::vector<std::string> seven;
    subscriber.Subscribe<Nothing>([&](Nothing&) { ++nothingCalls; }, &sender)
        .Subscribe<Seven>(
            [&](const Seven& e) {
                // std::to_string prints floating values with six decimals, so 2.5f becomes
                // 2.500000, and std::string(1, c) keeps the char as a letter instead of printing
                // its code.
                seven = {std::to_string(e.Field1()),
                         e.Field2() ? "true" : "false",
                         std::to_string(e.Field3()),
                         std::to_string(e.Field4()),
                         e.Field5(),
                         std::string(1, e.Field6()),
                         std::to_string(e.Field7())};
            },
            &sender);
    Send<Nothing>();
    Send<Seven>(1, true, 2.5f, 3.5, std::string("five"), 's', 7L);
    EXPECT_EQ(nothingCalls, 1);
    EXPECT_EQ(seven, (std::vector<std::string>{"1", "true", "2.500000", "3.500000", "five", "s", "7"}));
}

TEST_F(EventDispatcherTest, ConsecutiveSendsReuseOneInstanceWithNewValues) {
    std::vector<const Ping*> instances;
    std::vector<int> values;
    subscriber.Subscribe<Ping>(
        [&](const Ping& evt) {
            // The address is kept past the send, which works because the pool keeps the event
            // alive.
            instances.push_back(&evt);
            values.push_back(evt.Value());
        },
        &sender);
    Send<Ping>(1);
    Send<Ping>(2);
    // ASSERT ends the test here on a wrong count, since the next lines index into the vector.
    ASSERT_EQ(instances.size(), 2u);
    EXPECT_EQ(instances[0], instances[1]);
    EXPECT_EQ(values, (std::vector<int>{1, 2}));
    // Recycling clears nothing: a kept event shows its last values while idle.
    EXPECT_EQ(instances[0]->Value(), 2);
}

TEST_F(EventDispatcherTest, TimestampIsTakenAtTheSendNotWhenTheEventWasMade) {
    std::vector<int32_t> stamps;
    subscriber.Subscribe<Ping>([&](const Ping& evt) { stamps.push_back(evt.Timestamp()); }, &sender);
    Send<Ping>(1);
    const int32_t first = engine::Time::TickCount();
    // Waits until the tick moves on, so that the second send starts at a later tick than the
    // first. Without it both could share one tick, and a reused event still carrying its old stamp
    // would pass.
    while (engine::Time::TickCount() == first) {
    }
    const int32_t beforeSecond = engine::Time::TickCount();
    Send<Ping>(2);
    ASSERT_EQ(stamps.size(), 2u);
    EXPECT_LE(stamps[0], first);
    EXPECT_GE(stamps[1], beforeSecond);
}

TEST_F(EventDispatcherTest, NestedSendsRunToTheirEndWithTheirOwnInstance) {
    std::vector<const Ping*> instances;
    subscriber
        .Subscribe<Ping>(
            [&](const Ping& evt) {
                instances.push_back(&evt);
                log.push_back("outer" + std::to_string(evt.Value()));
                // Only the value 1 sends again, which keeps the nesting one level deep.
                if (evt.Value() == 1) Send<Ping>(2);
            },
            &sender)
        .Subscribe<Ping>(Note("after"), &sender);

    Send<Ping>(1);
    // The inner send reaches both handlers before the outer one goes on to its second, so after2
    // comes before after1.
    EXPECT_EQ(log, (std::vector<std::string>{"outer1", "outer2", "after2", "after1"}));
    ASSERT_EQ(instances.size(), 2u);
    // The outer event is still in use during the inner send, so the pool cannot hand it out a
    // second time.
    EXPECT_NE(instances[0], instances[1]);

    // The outer event went back last, so it is on top; the inner one lies under it.
    instances.clear();
    Send<Ping>(1);
    ASSERT_EQ(instances.size(), 2u);
    const std::vector<const Ping*> firstRound = instances;
    instances.clear();
    Send<Ping>(1);
    EXPECT_EQ(instances, firstRound);
}

// Each round takes the outer event first and gives the inner one back first, which leaves the pool
// in the order it had. Both depths therefore see their own instance again in the second round.
TEST_F(EventDispatcherTest, NestedSendsTakeOuterThenInnerFromThePool) {
    std::vector<const Ping*> outer;
    std::vector<const Ping*> inner;
    subscriber.Subscribe<Ping>(
        [&](const Ping& evt) {
            (evt.Value() == 1 ? outer : inner).push_back(&evt);
            if (evt.Value() == 1) Send<Ping>(2);
        },
        &sender);
    Send<Ping>(1);
    Send<Ping>(1);
    ASSERT_EQ(outer.size(), 2u);
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(outer[1], outer[0]);
    EXPECT_EQ(inner[1], inner[0]);
}

// These tags are never defined; each one only makes a distinct Counted class with its own
// counters. The counters are static and never reset, so tests that check absolute counts must not
// share a tag.
struct NeverSubscribedTag;
struct EmptiedListTag;
struct FailingHandlerTag;
struct EmptySenderTag;

TEST_F(EventDispatcherTest, AClassWithoutListIsNeitherHandledNorPooled) {
    using Lonely = Counted<NeverSubscribedTag, int>;
    Send<Lonely>(1);
    Send<Lonely>(2);
    // Without a list, each send makes an event and destroys it, giving two and two. Recycling
    // would give one made and none destroyed.
    EXPECT_EQ(Lonely::made, 2);
    EXPECT_EQ(Lonely::destroyed, 2);
}

TEST_F(EventDispatcherTest, AnEmptiedListStillRecyclesEvents) {
    using Emptied = Counted<EmptiedListTag, int>;
    subscriber.Subscribe<Emptied>([&](Emptied&) { log.push_back("called"); }, &sender);
    // Removes the only handler but leaves the empty list behind. That is enough for the first
    // event to be pooled and reused by the second send, unlike a class that never had a list.
    subscriber.Dispose();
    Send<Emptied>(1);
    Send<Emptied>(2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Emptied::made, 1);
    EXPECT_EQ(Emptied::destroyed, 0);
}

TEST_F(EventDispatcherTest, AFailingHandlerStopsTheDispatchAndTheEventIsDropped) {
    using Failing = Counted<FailingHandlerTag, int>;
    subscriber.Subscribe<Failing>([](Failing&) { throw std::runtime_error("boom"); }, &sender)
        .Subscribe<Failing>([&](Failing&) { log.push_back("later"); }, &sender);
    // The handler's own exception type comes out of the send unchanged, the second handler is
    // skipped, and the event is destroyed instead of going back to the pool.
    EXPECT_THROW(Send<Failing>(1), std::runtime_error);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Failing::destroyed, 1);
}

TEST_F(EventDispatcherTest, AnEmptySenderFailsBeforeThePoolIsTouched) {
    using Unsent = Counted<EmptySenderTag>;
    // The sender is checked first, so made stays 0.
    EXPECT_THROW(EventSender::DispatchEvent(nullptr, Witness<Unsent>::_), std::invalid_argument);
    EXPECT_EQ(Unsent::made, 0);
}

// Changes to a list while its class is dispatched. Three handlers of one class: "first", the changer, and a
// bystander; the changer runs second or last and changes something, then notes itself (so a handler freed by
// its own change would show). The change either fails the send once the changer returns, or is harmless.
struct ListChangeTag;
using Changed = Counted<ListChangeTag, int>;

// The changes in the table capture nothing and get all they work on through this struct. It holds
// references, so everything it names must outlive the send.
struct ListChangeContext {
    TestSender& sender;
    TestSender& otherSender;
    EventSubscriber& own;     // holds the changer's record
    EventSubscriber& others;  // holds the records of "first" and the bystander
    const EventHandler<Changed>& changer;
    const EventHandler<Changed>& bystander;
};

struct ListChange {
    const char* name;
    bool changerIsLast;
    bool fails;
    void (*change)(ListChangeContext&);
};

void Ignore(Changed&) {}

// A row fails exactly when its change adds to or removes from the Changed list on the sender's
// dispatcher. The AsLast rows show that this holds even when no handler is left to run.
const ListChange kListChanges[] = {
    {"AddsToItsClass", false, true, [](ListChangeContext& c) { c.own.Subscribe<Changed>(&Ignore, &c.sender); }},
    {"AddsToItsClassAsLast", true, true, [](ListChangeContext& c) { c.own.Subscribe<Changed>(&Ignore, &c.sender); }},
    {"RemovesItself", false, true, [](ListChangeContext& c) { c.own.Unsubscribe(c.changer, &c.sender); }},
    {"RemovesItselfAsLast", true, true, [](ListChangeContext& c) { c.own.Unsubscribe(c.changer, &c.sender); }},
    {"RemovesTheBystander", false, true, [](ListChangeContext& c) { c.others.Unsubscribe(c.bystander, &c.sender); }},
    {"DisposesItsSubscriber", false, true, [](ListChangeContext& c) { c.own.Dispose(); }},
    {"RemovesAHandlerThatIsNotThere", false, false,
     [](ListChangeContext& c) { c.own.Unsubscribe<Changed>(&Ignore, &c.sender); }},
    {"ChangesAnotherClass", false, false,
     [](ListChangeContext& c) {
         // One addition and one removal, both on Ping's list, while the list being walked is the
         // one of Changed.
         c.own.Subscribe<Ping>([](Ping&) {}, &c.sender);
         c.own.Unsubscribe<Ping>(&c.sender);
     }},
    {"ChangesItsClassOnAnotherDispatcher", false, false,
     [](ListChangeContext& c) { c.own.Subscribe<Changed>(&Ignore, &c.otherSender); }},
};

class ListChangeTest : public testing::TestWithParam<ListChange> {};

TEST_P(ListChangeTest, FailsOnlyWhenTheDispatchedListChanged) {
    const ListChange& param = GetParam();
    std::vector<std::string> log;
    EventDispatcher bus;
    EventDispatcher otherBus;
    TestSender sender(bus);
    TestSender otherSender(otherBus);
    EventSubscriber own;
    EventSubscriber others;

    auto note = [&log](const char* name) {
        return EventHandler<Changed>([&log, name](Changed&) { log.push_back(name); });
    };
    const EventHandler<Changed> bystander = note("bystander");
    // The changer needs the context and the context refers to the changer. The pointer is
    // therefore captured by reference and set once both exist, before anything is sent.
    ListChangeContext* context = nullptr;
    const EventHandler<Changed> changer = [&log, &context, &param](Changed&) {
        param.change(*context);
        log.push_back("changer");
    };
    ListChangeContext c{sender, otherSender, own, others, changer, bystander};
    context = &c;

    // Registration order is running order, so these calls place the changer: first, bystander,
    // changer when it is last, otherwise first, changer, bystander.
    others.Subscribe<Changed>(note("first"), &sender);
    if (param.changerIsLast) others.Subscribe<Changed>(bystander, &sender);
    own.Subscribe<Changed>(changer, &sender);
    if (!param.changerIsLast) others.Subscribe<Changed>(bystander, &sender);

    // All rows share the counter of Changed, so each run compares with the value it started from.
    const int destroyedBefore = Changed::destroyed;
    if (param.fails) {
        EXPECT_THROW(EventSender::DispatchEvent(&sender, Witness<Changed>::_, 1), InvalidOperationError);
        // The change is noticed once the changer returns and before the next handler starts, so a
        // bystander registered after it does not run.
        const std::vector<std::string> ran = param.changerIsLast
                                                 ? std::vector<std::string>{"first", "bystander", "changer"}
                                                 : std::vector<std::string>{"first", "changer"};
        EXPECT_EQ(log, ran);
        EXPECT_EQ(Changed::destroyed, destroyedBefore + 1) << "a failed dispatch does not recycle its event";
    } else {
        EXPECT_NO_THROW(EventSender::DispatchEvent(&sender, Witness<Changed>::_, 1));
        EXPECT_EQ(log, (std::vector<std::string>{"first", "changer", "bystander"}));
        EXPECT_EQ(Changed::destroyed, destroyedBefore);
    }
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Changes, ListChangeTest, testing::ValuesIn(kListChanges),
                         [](const testing::TestParamInfo<ListChange>& info) { return std::string(info.param.name); });

TEST(ListChangeNestedTest, AChangeInsideANestedSendFailsBothSends) {
    EventDispatcher bus;
    TestSender sender(bus);
    EventSubscriber subscriber;
    std::vector<int> ran;
    // Captured by reference because the handler names itself; a capture by value would copy it
    // before it is initialized.
    const EventHandler<Ping> handler = [&](Ping& evt) {
        ran.push_back(evt.Value());
        if (evt.Value() == 1) {
            EventSender::DispatchEvent(&sender, Witness<Ping>::_, 2);
        } else {
            subscriber.Unsubscribe(handler, &sender);
        }
    };
    subscriber.Subscribe<Ping>(handler, &sender)
        .Subscribe<Ping>([&](Ping& evt) { ran.push_back(-evt.Value()); }, &sender);
    // Sending 1 makes the handler send 2, which unsubscribes the handler. The inner send throws,
    // nothing in the handler catches it, and so it ends the outer send too. The absence of -2 and
    // -1 shows that neither send reached the second handler.
    EXPECT_THROW(EventSender::DispatchEvent(&sender, Witness<Ping>::_, 1), InvalidOperationError);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

// Tells, without a sanitizer, whether the handler holding it was freed.
class Sentinel {
public:
    explicit Sentinel(bool& freed) : _freed(&freed) {}
    // Moving hands the flag over and leaves the source with null, so a moved-from temporary
    // reports nothing. Otherwise the flag would be set while the handler is still being stored.
    Sentinel(Sentinel&& other) noexcept : _freed(std::exchange(other._freed, nullptr)) {}
    Sentinel(const Sentinel&) = delete;
    ~Sentinel() {
        if (_freed) *_freed = true;
    }

private:
    bool* _freed;
};

TEST(ListChangeLifetimeTest, AHandlerThatDestroysItsSubscriberLivesUntilItReturns) {
    EventDispatcher bus;
    TestSender sender(bus);
    auto subscriber = std::make_unique<EventSubscriber>();
    bool freed = false;
    // Starts as true so that the test also fails if the handler never runs.
    bool freedWhileRunning = true;
    subscriber->Subscribe<Ping>(
        [&subscriber, &freed, &freedWhileRunning, sentinel = Sentinel(freed)](Ping&) {
            // Destroying the subscriber unregisters the handler that is running. The next line
            // still reads its captures, so the dispatch has to keep the callable alive until it
            // returns.
            subscriber.reset();
            freedWhileRunning = freed;
        },
        &sender);
    EXPECT_THROW(EventSender::DispatchEvent(&sender, Witness<Ping>::_, 1), InvalidOperationError);
    EXPECT_FALSE(freedWhileRunning);
    EXPECT_TRUE(freed);
}

}  // namespace
}  // namespace events_test
