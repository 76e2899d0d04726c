/*
 * Checks that a subscriber's own records and the handler lists of the dispatchers stay in step
 * through subscribing, unsubscribing, disposal and destruction. Most tests send a Ping and a Pong
 * with the same value and compare what the Listener noted, so the expected list shows both what
 * arrived and what was held back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "event_fixtures.h"

namespace events_test {
namespace {

struct Listener {
    void OnPing(Ping& evt) { seen.push_back("ping" + std::to_string(evt.Value())); }
    void OnPong(Pong& evt) { seen.push_back("pong" + std::to_string(evt.Field1())); }
    void OnAny(IEvent&) { seen.push_back("any"); }
    std::vector<std::string> seen;
};

class EventSubscriberTest : public testing::Test {
protected:
    void SendBoth(int value) {
        EventSender::DispatchEvent(&sender, Witness<Ping>::_, value);
        EventSender::DispatchEvent(&sender, Witness<Pong>::_, value);
    }

    Listener listener;
    EventDispatcher bus;
    TestSender sender{bus};
    EventSubscriber subscriber;
};

TEST_F(EventSubscriberTest, AnEmptySenderMeansTheGlobalDispatcher) {
    EXPECT_EQ(&EventSubscriber::GetEventDispatcher(nullptr), &EventDispatcher::Global());
    EXPECT_EQ(&EventSubscriber::GetEventDispatcher(&sender), &bus);
}

TEST_F(EventSubscriberTest, DisposeUnregistersEverythingAndMayRepeat) {
    subscriber.Subscribe<Ping>({&listener, &Listener::OnPing}, &sender)
        .Subscribe<Pong>({&listener, &Listener::OnPong}, &sender);
    SendBoth(1);
    subscriber.Dispose();
    subscriber.Dispose();
    SendBoth(2);
    // A disposed subscriber can be used again. Only Ping is subscribed anew, so the third round
    // adds ping3 and no pong3.
    subscriber.Subscribe<Ping>({&listener, &Listener::OnPing}, &sender);
    SendBoth(3);
    EXPECT_EQ(listener.seen, (std::vector<std::string>{"ping1", "pong1", "ping3"}));
}

TEST_F(EventSubscriberTest, DestroyingTheSubscriberUnregistersItsHandlers) {
    {
        EventSubscriber scoped;
        scoped.Subscribe<Ping>({&listener, &Listener::OnPing}, &sender);
    }
    SendBoth(1);
    EXPECT_TRUE(listener.seen.empty());
}

TEST_F(EventSubscriberTest, UnsubscribeRemovesAnEqualHandlerEvenOfAnotherSubscriber) {
    EventSubscriber other;
    other.Subscribe<Ping>({&listener, &Listener::OnPing}, &sender);
    // Removal goes by equality on the dispatcher, not by who subscribed, so the handler is gone
    // while the other subscriber still holds its record.
    subscriber.Unsubscribe<Ping>({&listener, &Listener::OnPing}, &sender);
    SendBoth(1);
    EXPECT_TRUE(listener.seen.empty());
    other.Dispose();  // finds nothing left to remove
}

TEST_F(EventSubscriberTest, UnsubscribeOfAClassDropsOnlyThatClassOnThatDispatcher) {
    EventDispatcher otherBus;
    TestSender otherSender(otherBus);
    EventSubscriber both;  // made after otherBus: a dispatcher outlives the subscribers on it
    both.Subscribe<Ping>({&listener, &Listener::OnPing}, &sender)
        .Subscribe<Pong>({&listener, &Listener::OnPong}, &sender)
        .Subscribe<Ping>({&listener, &Listener::OnPing}, &sender)
        .Subscribe<Ping>({&listener, &Listener::OnPing}, &otherSender);
    // Drops both Ping registrations on this dispatcher at once, the duplicate included. Pong here
    // and Ping on the other dispatcher remain, which gives pong1 and ping2.
    both.Unsubscribe<Ping>(&sender);
    SendBoth(1);
    EventSender::DispatchEvent(&otherSender, Witness<Ping>::_, 2);
    EXPECT_EQ(listener.seen, (std::vector<std::string>{"pong1", "ping2"}));
}

TEST_F(EventSubscriberTest, UnsubscribeOfAClassWithoutSenderUsesTheGlobalDispatcher) {
    subscriber.Subscribe<Ping>({&listener, &Listener::OnPing}).Subscribe<Pong>({&listener, &Listener::OnPong});
    subscriber.Unsubscribe<Ping>(nullptr);
    // Subscribing accepts a missing sender as the global dispatcher, but sending throws on null,
    // so reaching that dispatcher takes a real sender.
    struct Global : IEventSender {
        EventDispatcher& Dispatcher() const override { return EventDispatcher::Global(); }
    } global;
    EventSender::DispatchEvent(&global, Witness<Ping>::_, 1);
    EventSender::DispatchEvent(&global, Witness<Pong>::_, 1);
    EXPECT_EQ(listener.seen, (std::vector<std::string>{"pong1"}));
}

TEST_F(EventSubscriberTest, UntypedSubscriptionsIgnoreClassesThatAreNoEvents) {
    // Subscribing to a class that is no event does nothing and still returns the subscriber, so a
    // chain can go on.
    EXPECT_EQ(&subscriber.Subscribe(RuntimeType::Of<std::string>(), {&listener, &Listener::OnAny}, &sender),
              &subscriber);
    subscriber.Subscribe(RuntimeType::Of<Ping>(), {&listener, &Listener::OnAny}, &sender);
    SendBoth(1);
    EXPECT_EQ(listener.seen, (std::vector<std::string>{"any"}));
}

// The untyped form forgets its record only for the very handler object it was given: an equal one
// unregisters on the dispatcher but leaves the record, which a later Dispose unregisters again.
TEST_F(EventSubscriberTest, UntypedUnsubscribeForgetsOnlyTheSameHandlerObject) {
    struct Case {
        bool sameObject;
        std::vector<std::string> seenAfterDispose;
    };
    for (const Case& c : {Case{true, {"any"}}, Case{false, {}}}) {
        SCOPED_TRACE(c.sameObject ? "same object" : "equal object");
        Listener seen;
        EventSubscriber own;
        EventSubscriber other;
        const EventHandler<IEvent> handler(&seen, &Listener::OnAny);
        own.Subscribe(RuntimeType::Of<Ping>(), handler, &sender);
        // The conditional yields a temporary either way, so the first case passes a copy of the
        // handler, and that copy has to count as the same object.
        own.Unsubscribe(RuntimeType::Of<Ping>(), c.sameObject ? handler : EventHandler<IEvent>(&seen, &Listener::OnAny),
                        &sender);
        other.Subscribe(RuntimeType::Of<Ping>(), handler, &sender);
        // In the first case the record is already gone, so this removes nothing and the other
        // subscriber's handler gets the event. In the second the leftover record unregisters an
        // equal handler, which by now is the other subscriber's, and nothing is seen.
        own.Dispose();
        EventSender::DispatchEvent(&sender, Witness<Ping>::_, 1);
        EXPECT_EQ(seen.seen, c.seenAfterDispose);
        other.Dispose();
    }
}

TEST_F(EventSubscriberTest, CallablesAreEqualOnlyToTheirCopies) {
    int calls = 0;
    const EventHandler<Ping> counting = [&calls](Ping&) { ++calls; };
    const EventHandler<Ping> twin = [&calls](Ping&) { ++calls; };
    subscriber.Subscribe<Ping>(counting, &sender);
    // The twin has the same body but was made separately, so it matches nothing and the first send
    // still counts. A final count of 0 would mean the twin matched, and 2 that removing the
    // original failed.
    subscriber.Unsubscribe<Ping>(twin, &sender);
    SendBoth(1);
    subscriber.Unsubscribe<Ping>(counting, &sender);
    SendBoth(2);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace events_test
