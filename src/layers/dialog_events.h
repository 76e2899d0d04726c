#pragma once
// Events announcing that a dialog opened or closed, by the dialog's name.

#include <string>

#include "events/event.h"

namespace DialogEvent {

class DialogOpenEvent : public Tolmar::EventCenter::EventBase<std::string> {
public:
    const std::string& DialogName() const { return Field1(); }
};

class DialogCloseEvent : public Tolmar::EventCenter::EventBase<std::string> {
public:
    const std::string& DialogName() const { return Field1(); }
};

}  // namespace DialogEvent
