/*
 * Passes a button's pointer events on to the effects found on or below its node, and implements
 * the effect that scales while pressed. The group's Init has to run first: it fills the list and
 * gives each effect its button, without which the zoom ignores presses.
 */
#include "widgets/selectable_interact.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/tween/shortcuts.h"

#include "engine/tween/tween.h"

namespace Veltrin::UI::Widgets {

using engine::ui::PointerEventData;

// The kill is addressed to the transform, so a scale tween still running does not outlive the
// effect.
void SelectableInteractBase::OnDestroy() { engine::tween::Kill(GetTransform()); }

void SelectableInteractBase::Register(engine::Registration<SelectableInteractBase>&) {}

void SelectableInteractGroup::Init(engine::ui::Selectable* button) {
    // Clearing first lets Init run again without listing an effect twice.
    _selectableInteracts.clear();
    for (SelectableInteractBase* effect : button->GetNode()->GetComponentsInChildren<SelectableInteractBase>()) {
        _selectableInteracts.emplace_back(effect);
        effect->Init(button);
    }
}

template <class F>
void SelectableInteractGroup::Each(F&& f) {
    // References are checked at each event, so an effect destroyed since Init is skipped.
    for (const auto& effect : _selectableInteracts) {
        if (SelectableInteractBase* live = effect.TryGet()) f(*live);
    }
}

void SelectableInteractGroup::OnPointerClick(PointerEventData& e) {
    Each([&](auto& x) { x.OnPointerClick(e); });
}
void SelectableInteractGroup::OnPointerDown(PointerEventData& e) {
    Each([&](auto& x) { x.OnPointerDown(e); });
}
void SelectableInteractGroup::OnPointerUp(PointerEventData& e) {
    Each([&](auto& x) { x.OnPointerUp(e); });
}
void SelectableInteractGroup::OnPointerEnter(PointerEventData& e) {
    Each([&](auto& x) { x.OnPointerEnter(e); });
}
void SelectableInteractGroup::OnPointerExit(PointerEventData& e) {
    Each([&](auto& x) { x.OnPointerExit(e); });
}

void SelectableZoomTween::OnPointerDown(PointerEventData&) {
    engine::Transform* transform = GetTransform();
    // Recorded once, at the first press, before this effect has scaled anything. A later press may
    // land in the middle of a tween, when the current scale is not the resting one.
    if (!_originScaleSet) {
        _originScale = transform->LocalScale();
        _originScaleSet = true;
    }
    engine::ui::Selectable* button = _selectable.TryGet();
    if (!button || !button->IsInteractable() || _touchDownZoomInScale <= 0) return;
    _zoomed = true;
    engine::tween::Kill(transform);
    const float z = _touchDownZoomInScale;
    // Relative to the current scale: with the default 0.2, a scale of 1 goes to 0.8.
    engine::tween::DoScale(transform, engine::Vector3{-z, -z, -z}, 0.08f).SetRelative().SetId("ButtonTouchDown");
}

void SelectableZoomTween::OnPointerUp(PointerEventData&) { ResetScale(); }
void SelectableZoomTween::OnPointerExit(PointerEventData&) { ResetScale(); }

void SelectableZoomTween::ResetScale() {
    // A pointer passing over a button that was never pressed starts no tween.
    if (!_zoomed) return;
    engine::Transform* transform = GetTransform();
    engine::tween::Kill(transform);
    // The target is absolute, so the node returns to its resting scale wherever the press tween
    // was cut off.
    engine::tween::DoScale(transform, _originScale, 0.04f);
}

void SelectableZoomTween::Register(engine::Registration<SelectableZoomTween>& r) {
    r.Base<SelectableInteractBase>();
    r.Field("_touchDownZoomInScale", &SelectableZoomTween::_touchDownZoomInScale);
}

}  // namespace Veltrin::UI::Widgets

ENGINE_REGISTER_COMPONENT(Veltrin::UI::Widgets::SelectableInteractBase);
ENGINE_REGISTER_COMPONENT(Veltrin::UI::Widgets::SelectableZoomTween);
