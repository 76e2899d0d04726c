#pragma once
// UIEvent<A...>: listeners that code adds to a widget's change notification (a toggle's new value, a scroll
// view's position): a Signal (engine/core/signal.h) logged as a UI event listener.

#include "engine/core/signal.h"

namespace engine::ui {

template <class... A>
class UIEvent : public Signal<A...> {
public:
    UIEvent() : Signal<A...>("UI event listener") {}
};

}  // namespace engine::ui
