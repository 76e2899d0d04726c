/*
 * Collapses a layout element by writing 0 along one axis and restores it from the size Awake
 * remembered, switching a separate root node along with it. Until Awake has found the rectangle,
 * Hide and Show only toggle the root.
 */
#include "widgets/resize_in_layout_visible.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"

void ResizeInLayoutVisible::Awake() {
    _rectTransform = GetNode()->GetRectTransform();
    if (engine::RectTransform* rect = _rectTransform.TryGet()) _size = rect->Size();
}

void ResizeInLayoutVisible::Hide() {
    if (engine::RectTransform* rect = _rectTransform.TryGet()) rect->SetSizeWithCurrentAnchors(Axis(), 0);
    if (engine::Node* root = _rootNode.TryGet()) root->SetActive(false);
}

void ResizeInLayoutVisible::Show() {
    if (engine::RectTransform* rect = _rectTransform.TryGet()) {
        // Must pick the component that Axis() names: y for axis 1, x for axis 0.
        rect->SetSizeWithCurrentAnchors(Axis(), _isVertical ? _size.y : _size.x);
    }
    if (engine::Node* root = _rootNode.TryGet()) root->SetActive(true);
}

void ResizeInLayoutVisible::Register(engine::Registration<ResizeInLayoutVisible>& r) {
    r.Field("_rootNode", &ResizeInLayoutVisible::_rootNode);
    r.Field("_isVertical", &ResizeInLayoutVisible::_isVertical);
    r.Method("Hide", &ResizeInLayoutVisible::Hide);
    r.Method("Show", &ResizeInLayoutVisible::Show);
}

ENGINE_REGISTER_COMPONENT(ResizeInLayoutVisible);
