#pragma once
// EventSystem: turns the frame's pointers (Input's active-touch list, and the hovering mouse) into pointer
// events on the UI, in the engine's PointerEvents phase. Each pointer is followed on its own, so several
// fingers press, drag and release independently.
//
// For each pointer, against the topmost raycastable graphic under it (ui_system.h):
//   press     enter (the node and its ancestors), then pointer-down to the nearest down handler up the
//             hierarchy; the node that took it (or else the nearest click handler) is the pressed node; the
//             nearest drag handler is the drag node and gets initialize-potential-drag.
//   move      enter and exit as the node under the pointer changes; once the pointer is `pixelDragThreshold`
//             pixels from where it went down, begin-drag to the drag node, then drag on every move. When the
//             drag node is not the pressed node, the pressed node gets pointer-up then and loses its click.
//   release   pointer-up to the pressed node; click when it is still the click handler under the pointer
//             and the press was not lost to a drag; otherwise drop under the pointer after a drag; end-drag
//             to the drag node; a finger then exits everything (a mouse keeps hovering).
//   cancel    as release, without click or drop.
// Only one event system is current: the first one enabled.

#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registration.h"
#include "engine/input/input.h"
#include "engine/ui/pointer_event_data.h"

namespace engine::ui {

class EventSystem : public Component {
public:
    EventSystem() = default;
    EventSystem(const EventSystem& other);
    ~EventSystem() override;

    static EventSystem* Current();

    int PixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels < 0 ? 0 : pixels; }

    // The event data of a pointer being followed (down, or the hovering mouse), or null.
    const PointerEventData* GetPointerData(int pointerId) const;
    // True when the pointer is over a raycastable graphic.
    bool IsPointerOverNode(int pointerId = input::kMousePointerId) const;

    // One frame of pointer events; the PointerEvents hook calls it on the current system.
    void Process();

    static bool ShouldStartDrag(Vector2 pressPosition, Vector2 position, float threshold, bool useDragThreshold);

    static void Register(Registration<EventSystem>& r);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Raycast(PointerEventData& data) const;
    void ProcessPress(PointerEventData& data);
    void ProcessRelease(PointerEventData& data, bool canceled, bool finger);
    void ProcessDrag(PointerEventData& data);
    void HandleEnterExit(PointerEventData& data, Node* entered);

    int pixelDragThreshold_ = 10;
    std::map<int, PointerEventData> pointers_;
    bool listed_ = false;
    bool processing_ = false;
};

}  // namespace engine::ui
