/*
 * Default behaviour of a screen: back presses a button, Close goes through the layer's controller,
 * and OnClose finally destroys the node.
 */
#include "layers/layer_content.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/task/task.h"
#include "engine/ui/button.h"
#include "layers/layer_controller.h"
#include "layers/layer_manager.h"

namespace Tolmar::Layer {

void LayerContent::OnClose() { engine::Object::Destroy(GetNode()); }

void LayerContent::OnBack() {
    for (auto* button : GetNode()->GetComponentsInChildren<engine::ui::Button>()) {
        // A match that is not interactable is skipped and the search goes on.
        if (button->GetNode()->Name() == "Close" && button->IsInteractable()) {
            button->Press();
            return;
        }
    }
}

void LayerContent::Close() {
    if (LayerControllerBase* controller = LayerManager::Instance()->GetLayerController(_layer)) {
        engine::Forget(controller->CloseContentAsync());
    }
    // Runs even when no controller was found, and possibly before a transition out has finished.
    _onCloseEvent.Invoke();
}

void LayerContent::Register(engine::Registration<LayerContent>& r) { r.Method("Close", &LayerContent::Close); }

ENGINE_REGISTER_COMPONENT(LayerContent);

}  // namespace Tolmar::Layer
