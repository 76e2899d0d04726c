#include "widgets/callback_listener.h"

namespace App::UI {

void CallbackListener::AnimatorEventCallBack(const AnimationEvent& ev) {
    // A copy: a listener may add another while the event is being relayed.
    const std::vector<Handler> handlers = EventHandler;
    for (const Handler& handler : handlers) {
        if (handler) handler(ev);
    }
}

void CallbackListener::Register(engine::Registration<CallbackListener>&) {}

ENGINE_REGISTER_COMPONENT(CallbackListener);

}  // namespace App::UI
