// The dialog events carry the dialog's name, each to the handlers of its own class only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/event_center.h"
#include "layers/dialog_events.h"

namespace {

using DialogEvent::DialogCloseEvent;
using DialogEvent::DialogOpenEvent;
using namespace Tolmar::EventCenter;

// An event goes out through its sender's dispatcher, so this smallest possible sender returns the
// global one, where the subscriber below receives it.
class GlobalSender : public IEventSender {
public:
    EventDispatcher& Dispatcher() const override { return EventDispatcher::Global(); }
};

TEST(DialogEventsTest, OpenAndCloseReachTheirOwnHandlersWithTheName) {
    std::vector<std::string> seen;
    EventSubscriber subscriber;
    subscriber.Subscribe<DialogOpenEvent>(
        EventHandler<DialogOpenEvent>([&](DialogOpenEvent& e) { seen.push_back("open:" + e.DialogName()); }));
    subscriber.Subscribe<DialogCloseEvent>(
        EventHandler<DialogCloseEvent>([&](DialogCloseEvent& e) { seen.push_back("close:" + e.DialogName()); }));

    GlobalSender sender;
    // The witness argument picks the event class, and the string becomes the event's dialog name.
    EventSender::DispatchEvent(&sender, Witness<DialogOpenEvent>::_, std::string("SettingLayer"));
    EventSender::DispatchEvent(&sender, Witness<DialogCloseEvent>::_, std::string("SettingLayer"));
    EventSender::DispatchEvent(&sender, Witness<DialogOpenEvent>::_, std::string("PauseLayer"));
    // Both handlers write to one list, so it shows the order as well as the class. A handler that
    // also received the other class would add extra lines.
    EXPECT_EQ(seen, (std::vector<std::string>{"open:SettingLayer", "close:SettingLayer", "open:PauseLayer"}));
}

}  // namespace
