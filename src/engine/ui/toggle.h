#pragma once
// Toggle: a selectable that flips isOn when clicked while interactable, showing its check graphic when on
// (faded in and out, or at once). onValueChanged calls the template's entries and code's listeners (which
// receive the new value) after every change. A toggle in a ToggleGroup turns the group's others off when it
// turns on, and cannot be turned off by a click unless the group allows switching off.

#include <vector>

#include "engine/core/callback_list.h"
#include "engine/core/registration.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class ToggleGroup;

enum class ToggleTransition { None, Fade };

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;
    Toggle(const Toggle& other);
    ~Toggle() override;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    Ptr<Graphic> CheckGraphic() const { return graphic_; }
    void SetCheckGraphic(Ptr<Graphic> graphic);
    ToggleTransition GetToggleTransition() const { return toggleTransition_; }
    void SetToggleTransition(ToggleTransition t) { toggleTransition_ = t; }
    Ptr<ToggleGroup> Group() const { return group_; }
    void SetGroup(Ptr<ToggleGroup> group);

    CallbackList& OnValueChangedCalls() { return onValueChanged_; }
    UIEvent<bool>& OnValueChanged() { return valueChanged_; }

    void OnPointerClick(PointerEventData& e) override;

    static void Register(Registration<Toggle>& r);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool on, bool notify);
    void ShowCheck(bool instant);

    bool isOn_ = false;
    Ptr<Graphic> graphic_;
    ToggleTransition toggleTransition_ = ToggleTransition::Fade;
    Ptr<ToggleGroup> group_;
    CallbackList onValueChanged_;
    UIEvent<bool> valueChanged_;
};

class ToggleGroup : public UIBehaviour {
public:
    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool allow) { allowSwitchOff_ = allow; }
    bool AnyTogglesOn() const;
    void SetAllTogglesOff(bool notify = true);
    const std::vector<Toggle*>& Toggles() const { return toggles_; }

    static void Register(Registration<ToggleGroup>& r);

private:
    friend class Toggle;
    void Add(Toggle* toggle);
    void Remove(Toggle* toggle);
    void NotifyToggleOn(Toggle* toggle, bool notify);

    bool allowSwitchOff_ = false;
    std::vector<Toggle*> toggles_;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::ToggleTransition> {
    static constexpr std::pair<std::string_view, engine::ui::ToggleTransition> members[] = {
        {"None", engine::ui::ToggleTransition::None},
        {"Fade", engine::ui::ToggleTransition::Fade},
    };
};
