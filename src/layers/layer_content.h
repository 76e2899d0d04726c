#pragma once
// LayerContent: the component on the root node of a screen. The layer's controller drives it through four
// callbacks, in this order for one showing: WillShow, (transition in), OnShown ... (transition out), OnHide,
// and OnClose once it leaves its layer.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/registration.h"
#include "engine/core/signal.h"

namespace Tolmar::Layer {

class LayerContent : public engine::Component {
public:
    // Before the transition in.
    virtual void WillShow() {}
    // After the transition in.
    virtual void OnShown() {}
    // After the transition out, when the content is closed or covered by another.
    virtual void OnHide() {}
    // When the content leaves its layer: destroys its node. Screens that keep their node override it.
    virtual void OnClose();

    // The back action while this content is on top (see back_key.h): presses its active "Close" button, if
    // it has one, as a tap would. Screens with another way back override it.
    virtual void OnBack();

    // Starts closing the current content of the layer this content was last attached to (the top of a stack
    // layer, which is this content while it is on show), without waiting; then calls OnCloseEvent.
    void Close();

    engine::Signal<>& OnCloseEvent() { return _onCloseEvent; }

    // The number of the layer the content was last attached to.
    int32_t Layer() const { return _layer; }
    void SetLayer(int32_t layer) { _layer = layer; }

    static void Register(engine::Registration<LayerContent>& r);

private:
    engine::Signal<> _onCloseEvent{"OnCloseEvent listener"};
    int32_t _layer = 0;
};

}  // namespace Tolmar::Layer
