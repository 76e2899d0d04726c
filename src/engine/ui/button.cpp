/*
 * Runs a button's callback list on a pointer click or a direct Press call, both going through the
 * same active and interactable check.
 */
#include "engine/ui/button.h"

#include "engine/core/registry.h"

namespace engine::ui {

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick_.Invoke();
}

void Button::Register(Registration<Button>& r) {
    r.Base<Selectable>();
    r.Field("onClick", &Button::onClick_);
    r.Method("Press", &Button::Press);
}

}  // namespace engine::ui

ENGINE_REGISTER_COMPONENT(engine::ui::Button);
