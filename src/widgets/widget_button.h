#pragma once
// The game's button and toggle: the engine's, plus the press effects found on their nodes (a shrink, a
// click sound), which get every pointer event before the button handles it. Templates name them
// "Veltrin.UI.Widgets.Button" and "Veltrin.UI.Widgets.Toggle".

#include "engine/core/registration.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "widgets/selectable_interact.h"

namespace Veltrin::UI::Widgets {

class Button : public engine::ui::Button {
public:
    void OnPointerClick(engine::ui::PointerEventData& e) override;
    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnPointerEnter(engine::ui::PointerEventData& e) override;
    void OnPointerExit(engine::ui::PointerEventData& e) override;

    static void Register(engine::Registration<Button>& r);

protected:
    void Start() override;

private:
    SelectableInteractGroup _selectableInteractGroup;
};

class Toggle : public engine::ui::Toggle {
public:
    static void Register(engine::Registration<Toggle>& r);
};

}  // namespace Veltrin::UI::Widgets
