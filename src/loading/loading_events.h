#pragma once
// The events the loading manager sends on the global dispatcher.

#include <string>

#include "events/event.h"

namespace App::Loading {

// The new overall progress, 0..1.
class LoadingProgressUpdated : public Tolmar::EventCenter::EventBase<float> {
public:
    float Progress() const { return Field1(); }
};

// The new loading text.
class LoadingInfoUpdated : public Tolmar::EventCenter::EventBase<std::string> {
public:
    const std::string& Info() const { return Field1(); }
};

// The app gained (true) or lost (false) focus.
class ApplicationFocusEvent : public Tolmar::EventCenter::EventBase<bool> {
public:
    bool HasFocus() const { return Field1(); }
};

}  // namespace App::Loading
