/*
 * Keeps an on/off state in step with its check graphic, its listeners and the other toggles of a
 * group. Clicks and the state setters go through Set, which stores the value, lets the group turn
 * it back, then fades the graphic and notifies. A group holds raw pointers to toggles, which add
 * themselves on enable and remove themselves on disable, destruction or a change of group. While
 * the group switches members off itself, it raises allowSwitchOff_ for a moment so that Set does
 * not turn them back on.
 */
#include "engine/ui/toggle.h"

#include "engine/core/registry.h"

#include <algorithm>

namespace engine::ui {

// valueChanged_ is left out, so listeners added by code stay with the source, while the
// onValueChanged_ list is copied. The copy is in no group's list until it is enabled.
Toggle::Toggle(const Toggle& other)
    : Selectable(other),
      IPointerClickHandler(other),
      isOn_(other.isOn_),
      graphic_(other.graphic_),
      toggleTransition_(other.toggleTransition_),
      group_(other.group_),
      onValueChanged_(other.onValueChanged_) {}

Toggle::~Toggle() {
    if (ToggleGroup* g = group_.TryGet()) g->Remove(this);
}

void Toggle::SetCheckGraphic(Ptr<Graphic> graphic) {
    graphic_ = std::move(graphic);
    ShowCheck(true);
}

void Toggle::SetGroup(Ptr<ToggleGroup> group) {
    if (ToggleGroup* old = group_.TryGet()) old->Remove(this);
    group_ = std::move(group);
    if (ToggleGroup* g = group_.TryGet(); g && IsActiveAndEnabled()) {
        g->Add(this);
        if (isOn_) g->NotifyToggleOn(this, true);
    }
}

void Toggle::Start() { ShowCheck(true); }

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.TryGet()) g->Add(this);
    ShowCheck(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.TryGet()) g->Remove(this);
    Selectable::OnDisable();
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    ToggleGroup* g = group_.TryGet();
    if (g && IsActiveAndEnabled()) {
        if (on) {
            g->NotifyToggleOn(this, notify);
        } else if (!g->AnyTogglesOn() && !g->AllowSwitchOff()) {
            // isOn_ is already false here, so AnyTogglesOn has counted this toggle as off.
            // Returning early keeps the refused change from the graphic and the listeners.
            isOn_ = true;  // the group keeps one on
            return;
        }
    }
    ShowCheck(toggleTransition_ == ToggleTransition::None);
    if (notify) {
        onValueChanged_.Invoke();
        valueChanged_.Invoke(isOn_);
    }
}

void Toggle::ShowCheck(bool instant) {
    if (Graphic* check = graphic_.TryGet()) check->CrossFadeAlpha(isOn_ ? 1.f : 0.f, instant ? 0.f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->IsOn(); });
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allow = allowSwitchOff_;
    // Without this, Set would turn the last toggle to go off back on.
    allowSwitchOff_ = true;
    const std::vector<Toggle*> toggles = toggles_;
    for (Toggle* t : toggles) notify ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
    allowSwitchOff_ = allow;
}

void ToggleGroup::Add(Toggle* toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.push_back(toggle);
}

void ToggleGroup::Remove(Toggle* toggle) { std::erase(toggles_, toggle); }

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // Works on a copy, since a listener run by SetIsOn may enable or disable toggles and so change
    // toggles_.
    const std::vector<Toggle*> toggles = toggles_;
    for (Toggle* t : toggles) {
        if (t == toggle || !t->IsOn()) continue;
        const bool allow = allowSwitchOff_;
        allowSwitchOff_ = true;
        notify ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
        allowSwitchOff_ = allow;
    }
}

void Toggle::Register(Registration<Toggle>& r) {
    r.Base<Selectable>();
    r.Field("isOn", &Toggle::isOn_);
    r.Field("graphic", &Toggle::graphic_);
    r.Field("toggleTransition", &Toggle::toggleTransition_);
    r.Field("group", &Toggle::group_);
    r.Field("onValueChanged", &Toggle::onValueChanged_);
}

void ToggleGroup::Register(Registration<ToggleGroup>& r) {
    r.Base<UIBehaviour>();
    r.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff_);
}

}  // namespace engine::ui

ENGINE_REGISTER_COMPONENT(engine::ui::Toggle);
ENGINE_REGISTER_COMPONENT(engine::ui::ToggleGroup);
