/*
 * Listens to the button on its own node from Awake until destruction; a click finds the enclosing
 * screen, runs the callbacks, then closes it.
 */
#include "layers/layer_content_closer.h"

#include <stdexcept>

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "layers/layer_content.h"

namespace Tolmar::Layer {

void LayerContentCloser::Awake() {
    _button = GetComponent<engine::ui::Button>();
    if (engine::ui::Button* button = _button.TryGet()) {
        _listener = button->OnClick().AddListener([this] { OnButtonClicked(); });
    }
}

void LayerContentCloser::OnDestroy() {
    if (engine::ui::Button* button = _button.TryGet()) button->OnClick().RemoveListener(_listener);
    _listener = 0;
}

void LayerContentCloser::OnButtonClicked() {
    // Looked up before the callbacks, so one that moves this node does not change which screen
    // closes.
    LayerContent* content = GetComponentInParent<LayerContent>(true);
    _onClose.Invoke();
    // Checked after the callbacks, which therefore run even without a screen.
    if (!content) throw std::logic_error("LayerContentCloser at " + Describe() + ": there is no content to close");
    content->Close();
}

void LayerContentCloser::Register(engine::Registration<LayerContentCloser>& r) {
    r.Field("_onClose", &LayerContentCloser::_onClose);
}

ENGINE_REGISTER_COMPONENT(LayerContentCloser);

}  // namespace Tolmar::Layer
