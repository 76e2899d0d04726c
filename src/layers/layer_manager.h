#pragma once
// LayerManager: owns the numbered screen layers and turns a screen path ("ui/main/MainLayer") into an open
// content on a layer.
//
//   auto* manager = LayerManager::Instance();
//   manager->CreateLayer(LayerTag::Main, std::make_shared<StackLayerController>());
//   manager->AddAsyncLayerLoader(&App::UI::LayerLoader::LoadLayerAsync);
//   Ptr<LayerContent> main = co_await manager->LoadContentAsync(LayerTag::Main, "ui/main/MainLayer");
//
// Each layer is a child node "Layer:{number}({name or *})" of the manager's node carrying a UI rectangle
// that fills the manager's, a canvas and a raycaster. Its canvas takes the layer number as its sorting order
// at the end of the frame in which the layer was made, so layers draw in number order, higher on top.
// Layers are made once and live as long as the manager.
//
// One manager per process: the one that comes with the start scene (a node with a canvas and a canvas
// scaler), or, when none exists, a bare one made by Instance().

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/registration.h"
#include "engine/core/signal.h"
#include "engine/task/task.h"
#include "layers/layer.h"
#include "layers/layer_content.h"
#include "layers/layer_controller.h"

namespace engine::ui {
class Canvas;
}

namespace Tolmar::Layer {

class LayerManager : public engine::Component {
public:
    // A loader instantiates the screen at `path` as a child of the layer's Root and returns its node, or
    // null when it cannot provide that screen. A failure passes up to whoever loads the content.
    using LayerLoader = std::function<engine::Ptr<engine::Node>(const std::string& path, class Layer& layer)>;
    using AsyncLayerLoader =
        std::function<engine::Task<engine::Ptr<engine::Node>>(const std::string& path, class Layer& layer)>;
    using ContentAddedHandler = std::function<void(LayerControllerBase& controller, LayerContent& content)>;
    using ContentClosedHandler = std::function<void(LayerControllerBase& controller)>;

    LayerManager() = default;
    LayerManager(const LayerManager&) = delete;

    // The manager; made by CreateInstance() when none exists yet.
    static LayerManager* Instance();
    // A new node "LayerManager" that survives scene changes, carrying a new manager.
    static LayerManager* CreateInstance();

    // The canvas on the manager's node, read before its first frame; free-floating screen nodes go under it.
    engine::ui::Canvas* RootCanvas() const;

    void AddLayerLoader(LayerLoader loader);
    void AddAsyncLayerLoader(AsyncLayerLoader loader);

    // The layer of that number when it exists (the controller is then ignored), else a new one; a null
    // controller gives a DefaultLayerController.
    class Layer* CreateLayer(int32_t layer, std::shared_ptr<LayerControllerBase> controller);
    class Layer* CreateLayer(int32_t layer, const std::string& layerName,
                             std::shared_ptr<LayerControllerBase> controller);
    // The layer, made with a default controller when missing.
    class Layer* GetLayer(int32_t layerIndex);
    // Null when the layer does not exist (it is not made).
    LayerControllerBase* GetLayerController(int32_t layerIndex) const;
    // Activates or deactivates the layer's root node; nothing when the layer does not exist.
    void SetLayerVisible(int32_t layerIndex, bool on);
    // The layer exists, its root node is active and it holds at least one content.
    bool IsLayerVisible(int32_t layerIndex) const;
    // The layers made so far, by number.
    const std::map<int32_t, engine::Ptr<class Layer>>& ContentLayers() const { return _contentLayers; }

    // The first node a synchronous loader provides, in the order added; null when all decline.
    engine::Ptr<engine::Node> LoadContentByPath(const std::string& path, class Layer& layer);
    // The first node an asynchronous loader provides, each awaited in turn; null when all decline.
    engine::Task<engine::Ptr<engine::Node>> LoadContentByPathAsync(std::string path, engine::Ptr<class Layer> layer);
    // Synchronous loaders; starts the attach without waiting. Null when no loader provided a node.
    LayerContent* LoadContent(int32_t layer, const std::string& path);
    // Loads the screen and opens it on the layer; completes once the controller has shown it (WillShow, the
    // transition in, OnShown). Null when no loader provided a node. Fails when a loader fails or the node has
    // no LayerContent (the node then stays under the layer's root).
    engine::Task<engine::Ptr<LayerContent>> LoadContentAsync(int32_t layer, std::string path);
    // Puts a content on the layer (under its Root) and opens it with the layer's controller.
    engine::Task<> AttachContentToLayerAsync(int32_t layer, engine::Ptr<LayerContent> content);

    // Raise ContentAddedEvent / ContentClosedEvent; the controllers call them. Each listener runs guarded: one
    // that throws is logged and the others still run.
    void OnContentAdded(LayerControllerBase& controller, LayerContent& content) {
        _contentAddedEvent.Invoke(controller, content);
    }
    void OnContentClosed(LayerControllerBase& controller) { _contentClosedEvent.Invoke(controller); }
    // ContentAddedEvent / ContentClosedEvent, to listen to.
    engine::Signal<LayerControllerBase&, LayerContent&>& ContentAddedEvent() { return _contentAddedEvent; }
    engine::Signal<LayerControllerBase&>& ContentClosedEvent() { return _contentClosedEvent; }

    // The format of a layer node's name: the number, then the name or "*".
    static std::string LayerNodeName(int32_t layer, const std::string& layerName);
    // The engine's render layer of user-interface nodes.
    static constexpr int UILayer = 5;

protected:
    void Awake() override;
    void Start() override;

private:
    // Waits for the end of the frame, then makes the layer's canvas sort on its own at the layer number.
    engine::Task<> SetLayerSoringOrder(engine::Ptr<engine::ui::Canvas> canvas, int32_t layer);

    static inline engine::Ptr<LayerManager> _instance;

    std::map<int32_t, engine::Ptr<class Layer>> _contentLayers;
    engine::Ptr<engine::ui::Canvas> _rootCanvas;
    std::vector<LayerLoader> _loaders;
    std::vector<AsyncLayerLoader> _asyncLoaders;
    engine::Signal<LayerControllerBase&, LayerContent&> _contentAddedEvent{"ContentAddedEvent listener"};
    engine::Signal<LayerControllerBase&> _contentClosedEvent{"ContentClosedEvent listener"};
};

}  // namespace Tolmar::Layer
