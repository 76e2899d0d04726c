#pragma once
// Layer controllers decide what happens to a layer's contents when another is opened or one is closed.
//   DefaultLayerController  at most one content: opening another closes it first.
//   StackLayerController    a stack: opening covers the top (OnHide only), closing the top shows the one
//                           beneath again (WillShow, transition in, OnShown).
// Opens and closes are not serialised: two started without awaiting each other interleave at their awaits.
// A close always takes the content that was on show when it began, and a content is closed once. Without
// transition hooks they complete inside the call.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/task/task.h"
#include "layers/layer_content.h"
#include "layers/layer_transition.h"

namespace Tolmar::Layer {

class Layer;
class LayerManager;

class LayerControllerBase : public std::enable_shared_from_this<LayerControllerBase> {
public:
    LayerControllerBase() = default;
    LayerControllerBase(const LayerControllerBase&) = delete;
    LayerControllerBase& operator=(const LayerControllerBase&) = delete;
    virtual ~LayerControllerBase() = default;

    int32_t LayerOrder() const { return _layerOrder; }
    void SetLayerOrder(int32_t order) { _layerOrder = order; }
    // The layer the controller serves, when someone set it; the manager does not.
    class Layer* Layer() const {
        return _layer.TryGet();
    }
    void SetLayer(class Layer* layer) { _layer = layer; }
    // Used for every content of the layer that has no transition hook of its own; may be empty.
    const std::shared_ptr<ISharedLayerTransition>& SharedLayerTransition() const { return _sharedLayerTransition; }
    void SetSharedLayerTransition(std::shared_ptr<ISharedLayerTransition> transition) {
        _sharedLayerTransition = std::move(transition);
    }

    virtual engine::Task<> OpenContentAsync(engine::Ptr<LayerContent> content) = 0;
    virtual engine::Task<> CloseContentAsync() = 0;
    virtual int32_t ContentCount() const = 0;
    // The content on show (the top of a stack), or null.
    virtual LayerContent* CurrentContent() const = 0;
    // Closes at once, without hiding first.
    virtual void CloseAll() = 0;
    virtual engine::Task<> CloseAllAsync() = 0;

protected:
    // WillShow, the transition in, OnShown.
    engine::Task<> ShowContentAsync(engine::Ptr<LayerContent> content);
    // The transition out, OnHide. Nothing for a content whose node is gone.
    engine::Task<> HideContentAsync(engine::Ptr<LayerContent> content);
    // OnClose, unless the content's node is gone already.
    static void CloseContent(const engine::Ptr<LayerContent>& content);

    void RaiseContentAdded(LayerContent& content);
    void RaiseContentClosed();
    // Keeps the controller alive while one of its operations waits (null when it is not held by a shared_ptr).
    std::shared_ptr<LayerControllerBase> KeepAlive() { return weak_from_this().lock(); }

    LayerManager* Manager() const;

private:
    friend class LayerManager;

    engine::Ptr<LayerManager> _manager;
    int32_t _layerOrder = 0;
    engine::Ptr<class Layer> _layer;
    std::shared_ptr<ISharedLayerTransition> _sharedLayerTransition;
};

class DefaultLayerController : public LayerControllerBase {
public:
    // Closes the current content (transition out, OnHide, OnClose), then shows the new one.
    engine::Task<> OpenContentAsync(engine::Ptr<LayerContent> content) override;
    engine::Task<> CloseContentAsync() override;
    // 1 while a current content exists and its node has not been destroyed.
    int32_t ContentCount() const override;
    LayerContent* CurrentContent() const override { return _current.TryGet(); }
    // OnClose on the current content, and ContentClosedEvent; nothing without a current content.
    void CloseAll() override;
    engine::Task<> CloseAllAsync() override;

private:
    engine::Ptr<LayerContent> _current;
};

class StackLayerController : public LayerControllerBase {
public:
    StackLayerController() { _contentStack.reserve(4); }

    // Hides the top (it stays on the stack), pushes and shows the new content.
    engine::Task<> OpenContentAsync(engine::Ptr<LayerContent> content) override;
    // Hides and closes the top, then shows the new top again (unless another content went on top meanwhile).
    engine::Task<> CloseContentAsync() override;
    int32_t ContentCount() const override { return static_cast<int32_t>(_contentStack.size()); }
    LayerContent* CurrentContent() const override;
    // OnClose on every content from the bottom up, without hiding; ContentClosedEvent once. Nothing when empty.
    void CloseAll() override;
    // Hides the top, then closes every content from the bottom up.
    engine::Task<> CloseAllAsync() override;

    int32_t CurrentContentIndex() const { return ContentCount() - 1; }
    // The top; std::out_of_range when the stack is empty.
    LayerContent* CurrentContentUnsafe() const;
    // Bottom first.
    const std::vector<engine::Ptr<LayerContent>>& ContentStack() const { return _contentStack; }

private:
    void CloseEveryContent();

    std::vector<engine::Ptr<LayerContent>> _contentStack;
};

}  // namespace Tolmar::Layer
