#pragma once
// Layer: the component on a layer's node (one full-screen canvas per layer number). Its contents are
// children of Root; its controller opens and closes them.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/registration.h"
#include "engine/core/transform.h"
#include "layers/layer_controller.h"

namespace Tolmar::Layer {

class Layer : public engine::Component {
public:
    Layer() = default;
    Layer(const Layer&) = delete;

    // The parent of the layer's contents: the layer node's own transform.
    engine::Transform* Root() const { return _root.TryGet(); }
    void SetRoot(engine::Transform* root) { _root = root; }
    LayerControllerBase* Controller() const { return _controller.get(); }
    const std::shared_ptr<LayerControllerBase>& ControllerShared() const { return _controller; }
    void SetController(std::shared_ptr<LayerControllerBase> controller) { _controller = std::move(controller); }
    // The controller's layer order, which is the layer number; 0 without a controller.
    int32_t LayerOrder() const { return _controller ? _controller->LayerOrder() : 0; }

protected:
    void Awake() override { _root = GetTransform(); }

private:
    engine::Ptr<engine::Transform> _root;
    std::shared_ptr<LayerControllerBase> _controller;
};

}  // namespace Tolmar::Layer
