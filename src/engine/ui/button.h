#pragma once
// Button: a selectable that calls its onClick list when clicked while interactable. The list's persistent
// entries come from templates ("onClick": [{"target": "#", "component": "MainLayer", "method": "EnterLevel"}]);
// code adds listeners with OnClick().AddListener.

#include "engine/core/callback_list.h"
#include "engine/core/registration.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;
    Button(const Button& other) : Selectable(other), IPointerClickHandler(other), onClick_(other.onClick_) {}

    CallbackList& OnClick() { return onClick_; }

    void OnPointerClick(PointerEventData& e) override;
    // What a click does: calls the list when the button is active and interactable.
    void Press();

    static void Register(Registration<Button>& r);

protected:
    CallbackList onClick_;
};

}  // namespace engine::ui
