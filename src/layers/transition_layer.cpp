/*
 * Shows and hides one shared transition screen around a change of screens. Enter loads it or
 * reattaches the kept one, and Exit closes and then deactivates it. Both work on the static
 * _layer, so Exit needs an Enter whose load has finished.
 */
#include "layers/transition_layer.h"

#include <stdexcept>

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/task/awaiters.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"

namespace App::UI {

using Tolmar::Layer::LayerManager;

engine::Task<> TransitionLayer::Enter(engine::CancellationToken cancellationToken) {
    if (_layer.IsNull()) {
        engine::Ptr<Tolmar::Layer::LayerContent> content =
            co_await LayerManager::Instance()->LoadContentAsync(LayerTag::Transition, Path);
        _layer = content.As<TransitionLayer>();
    } else {
        // Exit left the kept node inactive; show it again.
        _layer->GetNode()->SetActive(true);
        co_await LayerManager::Instance()->AttachContentToLayerAsync(LayerTag::Transition, _layer);
    }
    co_await engine::Delay(Duration, cancellationToken);
}

engine::Task<> TransitionLayer::Exit(engine::CancellationToken cancellationToken) {
    if (_layer.IsNull()) throw std::logic_error("TransitionLayer.Exit: there is no transition screen");
    // The copy keeps the code after the wait on the instance that was closed, whatever _layer
    // holds by then.
    engine::Ptr<TransitionLayer> layer = _layer;
    // OnClose is empty here, which leaves the node alive to be deactivated below.
    layer->Close();
    co_await engine::Delay(Duration, cancellationToken);
    layer->GetNode()->SetActive(false);
}

void TransitionLayer::Register(engine::Registration<TransitionLayer>& r) { r.Base<Tolmar::Layer::LayerContent>(); }

ENGINE_REGISTER_COMPONENT(TransitionLayer);

}  // namespace App::UI
