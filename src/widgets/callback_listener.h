#pragma once
// CallbackListener: relays the animation events of a clip to the listeners set on it.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace App::UI {

// What an animation clip sends by name at one of its frames.
struct AnimationEvent {
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

class CallbackListener : public engine::Component {
public:
    using Handler = std::function<void(const AnimationEvent&)>;

    // Clips call it by name; it calls every listener with the event.
    void AnimatorEventCallBack(const AnimationEvent& ev);

    void AddEventHandler(Handler handler) { EventHandler.push_back(std::move(handler)); }

    static void Register(engine::Registration<CallbackListener>& r);

    std::vector<Handler> EventHandler;
};

}  // namespace App::UI
