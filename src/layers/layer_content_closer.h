#pragma once
// LayerContentCloser: on a button inside a screen; a click runs its _onClose callbacks, then closes the
// nearest LayerContent on its node or above it.

#include "engine/core/callback_list.h"
#include "engine/core/registration.h"
#include "engine/ui/button.h"

namespace Tolmar::Layer {

class LayerContentCloser : public engine::Component {
public:
    // Callbacks without arguments, set in the template, run before the screen closes.
    using CloseAction = engine::CallbackList;

    CloseAction& OnClose() { return _onClose; }
    engine::ui::Button* Button() const { return _button.TryGet(); }

    static void Register(engine::Registration<LayerContentCloser>& r);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnButtonClicked();

    CloseAction _onClose;
    engine::Ptr<engine::ui::Button> _button;
    int _listener = 0;
};

}  // namespace Tolmar::Layer
