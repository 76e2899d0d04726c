#pragma once
// A listener's subscriptions, kept so they can all be dropped at once. A listening component makes one
// when it is created and disposes it when it is destroyed. An empty sender means the global dispatcher.

#include <typeindex>
#include <vector>

#include "events/delegate.h"
#include "events/event_class.h"
#include "events/event_dispatcher.h"

namespace Tolmar::EventCenter {

class EventSubscriber {
public:
    EventSubscriber() = default;
    EventSubscriber(const EventSubscriber&) = delete;
    EventSubscriber& operator=(const EventSubscriber&) = delete;
    // A handler must not outlive the subscriber that registered it: its owner may be gone.
    ~EventSubscriber() { Dispose(); }

    static EventDispatcher& GetEventDispatcher(const IEventSender* eventSender);

    template <class T>
    EventSubscriber& Subscribe(EventHandler<T> handler, const IEventSender* eventSender = nullptr) {
        return Add(GetEventDispatcher(eventSender), typeid(T), std::move(handler));
    }
    // A handler of any event, for a class named at run time; a class that is no event is ignored.
    EventSubscriber& Subscribe(RuntimeType eventType, EventHandler<IEvent> handler,
                               const IEventSender* eventSender = nullptr);

    // Unregisters an equal handler on the dispatcher, even one that another subscriber registered, then
    // forgets the first own record of it.
    template <class T>
    void Unsubscribe(const EventHandler<T>& handler, const IEventSender* eventSender = nullptr) {
        RemoveEqual(GetEventDispatcher(eventSender), typeid(T), handler);
    }
    // As above, but the record forgotten must hold this very handler object, not just an equal one.
    void Unsubscribe(RuntimeType eventType, const EventHandler<IEvent>& handler,
                     const IEventSender* eventSender = nullptr);
    // Drops every own subscription to T on the dispatcher.
    template <class T>
    void Unsubscribe(const IEventSender* eventSender = nullptr) {
        RemoveClass(GetEventDispatcher(eventSender), typeid(T));
    }

    // Unregisters every handler, in the order subscribed, and forgets them. Harmless to repeat; the
    // subscriber may subscribe again afterwards.
    void Dispose();

private:
    struct Subscription {
        EventDispatcher* dispatcher;
        std::type_index type;
        Delegate handler;
    };

    EventSubscriber& Add(EventDispatcher& dispatcher, std::type_index type, Delegate handler);
    void RemoveEqual(EventDispatcher& dispatcher, std::type_index type, const Delegate& handler);
    void RemoveClass(EventDispatcher& dispatcher, std::type_index type);

    std::vector<Subscription> _subscriptions;
};

}  // namespace Tolmar::EventCenter
