#pragma once
// How the pool and the dispatcher key their maps: an event class's exact runtime type, numbered densely in
// the order classes are first seen, so that a map by class is a vector by number. Hashing a type_index
// hashes the type's name, and a send looks its class up three times.

#include <cstddef>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "events/event.h"

namespace Tolmar::EventCenter {

class EventClassKey {
public:
    // Finds or assigns the number of `type`.
    explicit EventClassKey(std::type_index type);

    // The key of T, worked out once.
    template <class T>
    static const EventClassKey& Of() {
        static const EventClassKey key{std::type_index(typeid(T))};
        return key;
    }

    std::type_index Type() const { return _type; }
    std::size_t Number() const { return _number; }

private:
    std::type_index _type;
    std::size_t _number;
};

// A class named at run time for an untyped subscription: its exact type, and whether it is an event
// class at all (a subscription for anything else is ignored).
class RuntimeType {
public:
    template <class T>
    static RuntimeType Of() {
        return RuntimeType(typeid(T), std::is_base_of_v<IEvent, T>);
    }

    std::type_index Index() const { return _index; }
    bool IsEvent() const { return _isEvent; }

private:
    RuntimeType(const std::type_info& type, bool isEvent) : _index(type), _isEvent(isEvent) {}
    std::type_index _index;
    bool _isEvent;
};

}  // namespace Tolmar::EventCenter
