/*
 * Pairs a registration on a dispatcher with a record here, so that removal and disposal can find
 * the dispatcher, class and handler again. Subscribing records and then registers; the removals
 * unregister first and then drop the record. Dispatchers are held by plain pointer, so one must
 * outlive the records that name it.
 */
#include "events/event_subscriber.h"

#include <algorithm>

namespace Tolmar::EventCenter {

EventDispatcher& EventSubscriber::GetEventDispatcher(const IEventSender* eventSender) {
    return eventSender != nullptr ? eventSender->Dispatcher() : EventDispatcher::Global();
}

EventSubscriber& EventSubscriber::Subscribe(RuntimeType eventType, EventHandler<IEvent> handler,
                                            const IEventSender* eventSender) {
    if (!eventType.IsEvent()) return *this;
    return Add(GetEventDispatcher(eventSender), eventType.Index(), std::move(handler));
}

void EventSubscriber::Unsubscribe(RuntimeType eventType, const EventHandler<IEvent>& handler,
                                  const IEventSender* eventSender) {
    EventDispatcher& dispatcher = GetEventDispatcher(eventSender);
    dispatcher.Unregister(eventType.Index(), handler);
    auto same = std::find_if(_subscriptions.begin(), _subscriptions.end(), [&](const Subscription& s) {
        return s.dispatcher == &dispatcher && s.type == eventType.Index() && s.handler.IsSameObject(handler);
    });
    if (same != _subscriptions.end()) _subscriptions.erase(same);
}

void EventSubscriber::Dispose() {
    for (const Subscription& subscription : _subscriptions) {
        subscription.dispatcher->Unregister(subscription.type, subscription.handler);
    }
    _subscriptions.clear();
}

EventSubscriber& EventSubscriber::Add(EventDispatcher& dispatcher, std::type_index type, Delegate handler) {
    // Recorded first: if this throws, no handler is left registered without a record to remove it
    // by.
    _subscriptions.push_back({&dispatcher, type, handler});
    dispatcher.Register(type, handler);
    return *this;
}

void EventSubscriber::RemoveEqual(EventDispatcher& dispatcher, std::type_index type, const Delegate& handler) {
    dispatcher.Unregister(type, handler);
    auto equal = std::find_if(_subscriptions.begin(), _subscriptions.end(), [&](const Subscription& s) {
        return s.dispatcher == &dispatcher && s.type == type && s.handler == handler;
    });
    // Erases one record at most: of two equal subscriptions made here, the second stays both in
    // the records and on the dispatcher.
    if (equal != _subscriptions.end()) _subscriptions.erase(equal);
}

void EventSubscriber::RemoveClass(EventDispatcher& dispatcher, std::type_index type) {
    for (auto it = _subscriptions.begin(); it != _subscriptions.end();) {
        if (it->dispatcher == &dispatcher && it->type == type) {
            // Each record takes out one registration, so a handler subscribed twice has two
            // records and both go. Unregister reads the handler inside the record, so it must run
            // before the erase.
            dispatcher.Unregister(type, it->handler);
            it = _subscriptions.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Tolmar::EventCenter
