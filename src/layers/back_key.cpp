/*
 * In a frame with a back press, Update asks Target for the topmost content on show and calls its
 * OnBack; when there is none, the press has no effect here.
 */
#include "layers/back_key.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "layers/layer_content.h"
#include "layers/layer_controller.h"
#include "layers/layer_manager.h"

namespace Tolmar::Layer {

LayerContent* BackKey::Target() const {
    LayerManager* manager = LayerManager::Instance();
    if (!manager) return nullptr;
    std::vector<int32_t> layers = _layers;
    // Sorting through reverse iterators puts the highest layer first: 1, 3, 2 becomes 3, 2, 1. A
    // copy is sorted because Target is const.
    std::sort(layers.rbegin(), layers.rend());
    for (int32_t layer : layers) {
        if (!manager->IsLayerVisible(layer)) continue;
        LayerControllerBase* controller = manager->GetLayerController(layer);
        LayerContent* content = controller ? controller->CurrentContent() : nullptr;
        if (content && content->GetNode()->ActiveInHierarchy()) return content;
    }
    return nullptr;
}

void BackKey::Update() {
    if (!engine::input::Input::BackPressed()) return;
    if (LayerContent* content = Target()) content->OnBack();
}

void BackKey::Register(engine::Registration<BackKey>&) {}

ENGINE_REGISTER_COMPONENT(BackKey);

}  // namespace Tolmar::Layer
