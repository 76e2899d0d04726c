#include "layers/layer_controller.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "engine/core/node.h"
#include "layers/layer_manager.h"

namespace Tolmar::Layer {

// ---- LayerControllerBase ----

LayerManager* LayerControllerBase::Manager() const { return _manager.TryGet(); }

engine::Task<> LayerControllerBase::ShowContentAsync(engine::Ptr<LayerContent> content) {
    content->WillShow();
    if (auto* own = content->GetNode()->GetComponent<ILayerContentTransitionIn>()) {
        co_await own->DoTransitionInAsync();
    } else if (auto shared = _sharedLayerTransition) {
        co_await shared->DoTransitionInAsync(*content);
    }
    content->OnShown();
}

engine::Task<> LayerControllerBase::HideContentAsync(engine::Ptr<LayerContent> content) {
    // A content destroyed behind the controller's back can be told nothing; it only leaves the layer.
    if (content.IsNull()) co_return;
    if (auto* own = content->GetNode()->GetComponent<ILayerContentTransitionOut>()) {
        co_await own->DoTransitionOutAsync();
    } else if (auto shared = _sharedLayerTransition) {
        co_await shared->DoTransitionOutAsync(*content);
    }
    if (content.IsNull()) co_return;
    content->OnHide();
}

void LayerControllerBase::CloseContent(const engine::Ptr<LayerContent>& content) {
    if (LayerContent* alive = content.TryGet()) alive->OnClose();
}

void LayerControllerBase::RaiseContentAdded(LayerContent& content) {
    if (LayerManager* manager = Manager()) manager->OnContentAdded(*this, content);
}

void LayerControllerBase::RaiseContentClosed() {
    if (LayerManager* manager = Manager()) manager->OnContentClosed(*this);
}

// ---- DefaultLayerController ----

engine::Task<> DefaultLayerController::OpenContentAsync(engine::Ptr<LayerContent> content) {
    auto keep = KeepAlive();
    if (!_current.IsNull()) co_await CloseContentAsync();
    co_await ShowContentAsync(content);
    _current = content;
    RaiseContentAdded(*content);
}

engine::Task<> DefaultLayerController::CloseContentAsync() {
    auto keep = KeepAlive();
    if (_current.IsNull()) {
        _current.Reset();
        co_return;
    }
    engine::Ptr<LayerContent> old = _current;
    co_await HideContentAsync(old);
    // Another close of the same content may have finished while this one waited: close it only once.
    if (_current.Raw() != old.Raw()) co_return;
    _current.Reset();
    CloseContent(old);
}

int32_t DefaultLayerController::ContentCount() const { return _current.IsNull() ? 0 : 1; }

void DefaultLayerController::CloseAll() {
    if (_current.IsNull()) return;
    engine::Ptr<LayerContent> old = std::exchange(_current, nullptr);
    CloseContent(old);
    RaiseContentClosed();
}

engine::Task<> DefaultLayerController::CloseAllAsync() {
    auto keep = KeepAlive();
    co_await CloseContentAsync();
}

// ---- StackLayerController ----

engine::Task<> StackLayerController::OpenContentAsync(engine::Ptr<LayerContent> content) {
    auto keep = KeepAlive();
    if (!_contentStack.empty()) co_await HideContentAsync(_contentStack.back());
    _contentStack.push_back(content);
    co_await ShowContentAsync(content);
    RaiseContentAdded(*content);
}

engine::Task<> StackLayerController::CloseContentAsync() {
    auto keep = KeepAlive();
    if (_contentStack.empty()) co_return;
    engine::Ptr<LayerContent> top = _contentStack.back();
    co_await HideContentAsync(top);
    // While it was hiding, another operation may have pushed a content over it or closed it already: the
    // content that was on top is the one that leaves, and the one shown again only when it is still the top.
    auto found = std::find(_contentStack.rbegin(), _contentStack.rend(), top);
    if (found == _contentStack.rend()) co_return;
    const bool wasTop = found == _contentStack.rbegin();
    _contentStack.erase(std::next(found).base());
    CloseContent(top);
    RaiseContentClosed();
    if (wasTop && !_contentStack.empty()) co_await ShowContentAsync(_contentStack.back());
}

LayerContent* StackLayerController::CurrentContent() const {
    return _contentStack.empty() ? nullptr : _contentStack.back().TryGet();
}

LayerContent* StackLayerController::CurrentContentUnsafe() const {
    if (_contentStack.empty()) throw std::out_of_range("StackLayerController: the content stack is empty");
    return _contentStack.back().TryGet();
}

void StackLayerController::CloseEveryContent() {
    // Emptied first, so a content's OnClose sees the layer as it will be; closed bottom first.
    std::vector<engine::Ptr<LayerContent>> contents = std::move(_contentStack);
    _contentStack.clear();
    _contentStack.reserve(4);
    for (const auto& content : contents) CloseContent(content);
    RaiseContentClosed();
}

void StackLayerController::CloseAll() {
    if (_contentStack.empty()) return;
    CloseEveryContent();
}

engine::Task<> StackLayerController::CloseAllAsync() {
    auto keep = KeepAlive();
    if (_contentStack.empty()) co_return;
    co_await HideContentAsync(_contentStack.back());
    CloseEveryContent();
}

}  // namespace Tolmar::Layer
