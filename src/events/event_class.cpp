#include "events/event_class.h"

#include <unordered_map>

namespace Tolmar::EventCenter {

EventClassKey::EventClassKey(std::type_index type) : _type(type) {
    // Kept to the end of the process: subscribers destroyed during shutdown still make keys.
    static auto* numbers = new std::unordered_map<std::type_index, std::size_t>();
    _number = numbers->try_emplace(type, numbers->size()).first->second;
}

}  // namespace Tolmar::EventCenter
