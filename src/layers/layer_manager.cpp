/*
 * Turns a screen path into an open content: finds or makes the layer, asks the loaders in turn for
 * a node, puts its LayerContent under the layer's Root and hands it to the layer's controller,
 * which runs the show sequence. Layers sit in a map by number that CreateLayer fills and the other
 * methods look up. A layer's controller is settled when the layer is first made, so a layer that
 * needs a special one must be created before a load or GetLayer makes it with the default.
 */
#include "layers/layer_manager.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/core/registry.h"
#include "engine/task/awaiters.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"

namespace Tolmar::Layer {

using engine::Node;
using engine::Ptr;

LayerManager* LayerManager::Instance() {
    // A destroyed manager counts as null here, so the next call makes a new one, which starts
    // without the old layers and loaders.
    if (_instance.IsNull()) return CreateInstance();
    return _instance.Get();
}

LayerManager* LayerManager::CreateInstance() {
    Node* node = Node::Create("LayerManager");
    node->SetSurviveSceneChange(true);
    LayerManager* manager = node->AddComponent<LayerManager>();
    _instance = manager;
    return manager;
}

// Lets a manager that comes with a scene take the slot without CreateInstance; the last one to
// awake holds it.
void LayerManager::Awake() { _instance = this; }

void LayerManager::Start() {
    Node* node = GetNode();
    node->SetParent(nullptr, true);
    node->SetName("LayerManager");
    // RootCanvas() gives null until this has run, and afterwards too when the node carries no
    // canvas.
    _rootCanvas = GetComponent<engine::ui::Canvas>();
}

engine::ui::Canvas* LayerManager::RootCanvas() const { return _rootCanvas.TryGet(); }

void LayerManager::AddLayerLoader(LayerLoader loader) { _loaders.push_back(std::move(loader)); }

void LayerManager::AddAsyncLayerLoader(AsyncLayerLoader loader) { _asyncLoaders.push_back(std::move(loader)); }

std::string LayerManager::LayerNodeName(int32_t layer, const std::string& layerName) {
    // all_of is true for an empty range, so an empty name counts as blank: layer 3 becomes
    // "Layer:3(*)", and with the name "Main" it becomes "Layer:3(Main)".
    bool blank = std::all_of(layerName.begin(), layerName.end(), [](unsigned char c) { return std::isspace(c); });
    return "Layer:" + std::to_string(layer) + "(" + (blank ? std::string("*") : layerName) + ")";
}

class Layer* LayerManager::CreateLayer(int32_t layer, std::shared_ptr<LayerControllerBase> controller) {
    return CreateLayer(layer, "", std::move(controller));
}

class Layer* LayerManager::CreateLayer(int32_t layer, const std::string& layerName,
                                       std::shared_ptr<LayerControllerBase> controller) {
    if (auto found = _contentLayers.find(layer); found != _contentLayers.end()) return found->second.Get();

    // Made under the manager, which is where the layer would be parented anyway; local placement only.
    Node* node = Node::CreateUI(LayerNodeName(layer, layerName), GetNode());
    auto* canvas = node->AddComponent<engine::ui::Canvas>();
    node->AddComponent<engine::ui::GraphicRaycaster>();
    node->SetLayer(UILayer);

    auto* component = node->AddComponent<class Layer>();
    component->SetRoot(node->GetTransform());
    if (!controller) controller = std::make_shared<DefaultLayerController>();
    // Set before any content can open, since the controller raises its events through this pointer
    // and raises none while it is null.
    controller->_manager = this;
    controller->SetLayerOrder(layer);
    component->SetController(std::move(controller));

    engine::RectTransform* rect = node->GetRectTransform();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});

    _contentLayers[layer] = component;
    engine::Forget(SetLayerSoringOrder(canvas, layer));
    return component;
}

engine::Task<> LayerManager::SetLayerSoringOrder(Ptr<engine::ui::Canvas> canvas, int32_t layer) {
    co_await engine::WaitForEndOfFrame();
    // The layer may have been destroyed during the wait, so the canvas is looked up again.
    if (engine::ui::Canvas* alive = canvas.TryGet()) {
        alive->SetOverrideSorting(true);
        alive->SetSortingOrder(layer);
    }
}

class Layer* LayerManager::GetLayer(int32_t layerIndex) {
    if (auto found = _contentLayers.find(layerIndex); found != _contentLayers.end()) return found->second.Get();
    return CreateLayer(layerIndex, nullptr);
}

LayerControllerBase* LayerManager::GetLayerController(int32_t layerIndex) const {
    auto found = _contentLayers.find(layerIndex);
    if (found == _contentLayers.end()) return nullptr;
    // The map entry stays when its layer is destroyed, so finding the number is not enough.
    class Layer* layer = found->second.TryGet();
    return layer ? layer->Controller() : nullptr;
}

void LayerManager::SetLayerVisible(int32_t layerIndex, bool on) {
    auto found = _contentLayers.find(layerIndex);
    if (found == _contentLayers.end()) return;
    found->second->Root()->GetNode()->SetActive(on);
}

bool LayerManager::IsLayerVisible(int32_t layerIndex) const {
    auto found = _contentLayers.find(layerIndex);
    if (found == _contentLayers.end()) return false;
    class Layer* layer = found->second.TryGet();
    if (!layer || !layer->Root() || !layer->Controller()) return false;
    // A DefaultLayerController counts a content only once its show has completed, so the layer
    // reads as not visible during a transition in; a StackLayerController counts it from the push.
    return layer->Root()->GetNode()->ActiveSelf() && layer->Controller()->ContentCount() > 0;
}

Ptr<Node> LayerManager::LoadContentByPath(const std::string& path, class Layer& layer) {
    // A copy: a loader added by a loader joins the next load.
    std::vector<LayerLoader> loaders = _loaders;
    for (auto& loader : loaders) {
        if (Ptr<Node> node = loader(path, layer); !node.IsNull()) return node;
    }
    return nullptr;
}

engine::Task<Ptr<Node>> LayerManager::LoadContentByPathAsync(std::string path, Ptr<class Layer> layer) {
    // A copy, which also keeps each loader alive while it is awaited.
    std::vector<AsyncLayerLoader> loaders = _asyncLoaders;
    for (auto& loader : loaders) {
        // Loaders run one after another, never side by side. The path is this coroutine's own
        // copy, so the reference given to the loader stays valid while it waits.
        Ptr<Node> node = co_await loader(path, *layer);
        if (!node.IsNull()) co_return node;
    }
    co_return nullptr;
}

LayerContent* LayerManager::LoadContent(int32_t layer, const std::string& path) {
    Ptr<Node> node = LoadContentByPath(path, *GetLayer(layer));
    if (node.IsNull()) return nullptr;
    LayerContent* content = node->GetComponent<LayerContent>();
    // With a transition in, the caller gets the content back before OnShown has run.
    engine::Forget(AttachContentToLayerAsync(layer, content));
    return content;
}

engine::Task<Ptr<LayerContent>> LayerManager::LoadContentAsync(int32_t layer, std::string path) {
    // Fetched before loading, because the loader needs a Root to instantiate under; a missing
    // layer is made here.
    Ptr<class Layer> target = GetLayer(layer);
    Ptr<Node> node = co_await LoadContentByPathAsync(path, target);
    if (node.IsNull()) co_return nullptr;
    Ptr<LayerContent> content = node->GetComponent<LayerContent>();
    if (content.IsNull()) {
        throw std::invalid_argument("LoadContentAsync: the screen '" + path + "' (node '" + node->Name() +
                                    "') has no LayerContent to attach");
    }
    co_await AttachContentToLayerAsync(layer, content);
    co_return content;
}

engine::Task<> LayerManager::AttachContentToLayerAsync(int32_t layer, Ptr<LayerContent> content) {
    class Layer* target = GetLayer(layer);
    if (content.IsNull()) throw std::invalid_argument("AttachContentToLayerAsync: there is no content to attach");
    engine::Transform* root = target->Root();
    engine::Transform* transform = content->GetTransform();
    // A node the loader already placed under Root is left alone; only a content from elsewhere is
    // moved.
    if (transform->Parent() != root) transform->SetParent(root, false);
    // Set before the controller opens the content, because Close() finds the controller by this
    // number and may be called as early as WillShow.
    content->SetLayer(layer);
    // This copy keeps the controller alive until the open completes, even if the layer is
    // destroyed meanwhile.
    std::shared_ptr<LayerControllerBase> controller = target->ControllerShared();
    co_await controller->OpenContentAsync(content);
}

ENGINE_REGISTER_COMPONENT(LayerManager, [](engine::Registration<LayerManager>&) {});
ENGINE_REGISTER_COMPONENT(Layer, [](engine::Registration<class Layer>&) {});

}  // namespace Tolmar::Layer
