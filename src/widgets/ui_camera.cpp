/*
 * Awake overwrites both static pointers, so the UICamera that woke last supplies the pair.
 */
#include "widgets/ui_camera.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"

void UICamera::Awake() {
    _main = GetComponent<engine::render::Camera>();
    _rectTransform = GetNode()->GetRectTransform();
}

void UICamera::Register(engine::Registration<UICamera>&) {}

ENGINE_REGISTER_COMPONENT(UICamera);
