#pragma once
// Small event classes and a sender for the event center's tests.

#include <string>
#include <vector>

#include "events/event_center.h"

namespace events_test {

using namespace Tolmar::EventCenter;

// Sends on a dispatcher of the test's own, so handler lists never leak between tests. (The pool is shared
// by every dispatcher; tests that count instances use a class of their own.)
class TestSender : public IEventSender {
public:
    explicit TestSender(EventDispatcher& dispatcher) : _dispatcher(dispatcher) {}
    EventDispatcher& Dispatcher() const override { return _dispatcher; }

private:
    EventDispatcher& _dispatcher;
};

// Counts instances made and destroyed, per Tag.
template <class Tag, class... Ts>
struct Counted : EventBase<Ts...> {
    Counted() { ++made; }
    ~Counted() override { ++destroyed; }
    static inline int made = 0;
    static inline int destroyed = 0;
};

struct Ping : EventBase<int> {
    int Value() const { return Field1(); }
};
struct Pong : EventBase<int> {};

struct BaseEvent : EventBase<int> {};
struct DerivedEvent : BaseEvent {};

struct Nothing : EventBase<> {};
struct Seven : EventBase<int, bool, float, double, std::string, char, long> {};

}  // namespace events_test
