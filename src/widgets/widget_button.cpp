/*
 * Overrides Start and five pointer handlers so that each calls `_selectableInteractGroup` first
 * and the engine button's own version second. The toggle adds only its registration.
 */
#include "widgets/widget_button.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"

namespace Veltrin::UI::Widgets {

using engine::ui::PointerEventData;

void Button::Start() {
    // The group is tied to this button before the engine's Start runs, so it is ready for whatever
    // that call sets off.
    _selectableInteractGroup.Init(this);
    engine::ui::Button::Start();
}

void Button::OnPointerClick(PointerEventData& e) {
    _selectableInteractGroup.OnPointerClick(e);
    // This override replaces the engine's handler, so without the base call the click would end at
    // the group; the four handlers below follow the same rule.
    engine::ui::Button::OnPointerClick(e);
}

void Button::OnPointerDown(PointerEventData& e) {
    _selectableInteractGroup.OnPointerDown(e);
    engine::ui::Button::OnPointerDown(e);
}

void Button::OnPointerUp(PointerEventData& e) {
    _selectableInteractGroup.OnPointerUp(e);
    engine::ui::Button::OnPointerUp(e);
}

void Button::OnPointerEnter(PointerEventData& e) {
    _selectableInteractGroup.OnPointerEnter(e);
    engine::ui::Button::OnPointerEnter(e);
}

void Button::OnPointerExit(PointerEventData& e) {
    _selectableInteractGroup.OnPointerExit(e);
    engine::ui::Button::OnPointerExit(e);
}

void Button::Register(engine::Registration<Button>& r) {
    r.Base<engine::ui::Button>();
    r.Name("Veltrin.UI.Widgets.Button");
}

void Toggle::Register(engine::Registration<Toggle>& r) {
    r.Base<engine::ui::Toggle>();
    r.Name("Veltrin.UI.Widgets.Toggle");
}

}  // namespace Veltrin::UI::Widgets

ENGINE_REGISTER_COMPONENT(Veltrin::UI::Widgets::Button);
ENGINE_REGISTER_COMPONENT(Veltrin::UI::Widgets::Toggle);
