#pragma once
// NotchAdaptiveMono: keeps a UI rectangle clear of the screen's notch: when created it lowers the rectangle's
// top edge by the height the safe area leaves out. Put it on a stretched parent of what must stay visible
// (the title bar), so its children move down with the edge.

#include "engine/core/component.h"
#include "engine/core/registration.h"

class NotchAdaptiveMono : public engine::Component {
public:
    bool bUpOffset = true;
    // Kept for templates that set it; the bottom edge is never moved.
    bool bDownOffset = false;

    // The screen's unsafe height (top and bottom together) in the units of the UI camera's rectangle, or of
    // the root canvas when no UI camera exists; 0 without an unsafe area.
    static float GetOffSetY();
    // The device model's name, lower-cased, starts with "ipad".
    static bool IsIPad();

    static void Register(engine::Registration<NotchAdaptiveMono>& r);

protected:
    void Awake() override;
};
