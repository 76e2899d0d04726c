#pragma once
// The failures of the event center. Both are programming errors and pass up through the send.

#include <stdexcept>
#include <string>
#include <typeinfo>

namespace Tolmar::EventCenter {

// A handler list was changed while its class was being dispatched.
class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A handler takes neither the dispatched class nor any event.
class InvalidCastError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The readable name of a type, for error messages.
std::string EventTypeName(const std::type_info& type);

}  // namespace Tolmar::EventCenter
