/*
 * Gives handlers their identity: equality compares what they call, while the id is shared only by
 * copies of one handler object.
 */
#include "events/delegate.h"

#include "events/errors.h"

namespace Tolmar::EventCenter {

namespace {
std::uint64_t NextDelegateId() {
    static std::uint64_t next = 0;
    return ++next;
}
}  // namespace

Delegate::Delegate(const std::type_info& argType, Thunk invoke)
    : _argType(&argType), _takesAnyEvent(argType == typeid(IEvent)), _invoke(invoke), _id(NextDelegateId()) {}

bool operator==(const Delegate& a, const Delegate& b) {
    // The whole buffer can be compared because it starts zeroed, so bytes past a shorter pointer
    // match.
    return a._invoke == b._invoke && a._owner == b._owner && *a._argType == *b._argType &&
           std::memcmp(a._target, b._target, sizeof a._target) == 0;
}

void Delegate::ThrowInvalidCast(const std::type_info& eventType) const {
    throw InvalidCastError("a handler taking " + EventTypeName(*_argType) + " cannot take an event of " +
                           EventTypeName(eventType));
}

}  // namespace Tolmar::EventCenter
