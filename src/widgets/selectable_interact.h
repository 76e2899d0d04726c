#pragma once
// Press effects that a widget button hands its pointer events to: components on the button's node or below
// it, each doing one thing (shrink while pressed, play a click sound). The button collects them once, before
// its first frame, in the engine's search order.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registration.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/selectable.h"

namespace Veltrin::UI::Widgets {

class SelectableInteractBase : public engine::Component {
public:
    virtual void Init(engine::ui::Selectable* button) { _selectable = engine::Ptr<engine::ui::Selectable>(button); }
    virtual void OnPointerClick(engine::ui::PointerEventData&) {}
    virtual void OnPointerDown(engine::ui::PointerEventData&) {}
    virtual void OnPointerUp(engine::ui::PointerEventData&) {}
    virtual void OnPointerEnter(engine::ui::PointerEventData&) {}
    virtual void OnPointerExit(engine::ui::PointerEventData&) {}

    static void Register(engine::Registration<SelectableInteractBase>& r);

protected:
    void OnDestroy() override;

    engine::Ptr<engine::ui::Selectable> _selectable;
};

class SelectableInteractGroup {
public:
    // Collects the active effects on the button's node and below it, and hands each the button.
    void Init(engine::ui::Selectable* button);
    void OnPointerClick(engine::ui::PointerEventData& e);
    void OnPointerDown(engine::ui::PointerEventData& e);
    void OnPointerUp(engine::ui::PointerEventData& e);
    void OnPointerEnter(engine::ui::PointerEventData& e);
    void OnPointerExit(engine::ui::PointerEventData& e);

private:
    template <class F>
    void Each(F&& f);

    std::vector<engine::Ptr<SelectableInteractBase>> _selectableInteracts;
};

// Shrinks its node by `_touchDownZoomInScale` on each axis while the button is held down.
class SelectableZoomTween : public SelectableInteractBase {
public:
    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnPointerExit(engine::ui::PointerEventData& e) override;

    static void Register(engine::Registration<SelectableZoomTween>& r);

private:
    void ResetScale();

    float _touchDownZoomInScale = 0.2f;
    engine::Vector3 _originScale{1, 1, 1};
    bool _originScaleSet = false;
    bool _zoomed = false;
};

}  // namespace Veltrin::UI::Widgets
