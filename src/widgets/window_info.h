#pragma once
// WindowInfo: the size of the root canvas (the layer manager's) in canvas units, and how far it departs
// from the canvas scaler's reference resolution. Measured once, on first use; later screen changes do not
// reach it.

#include "engine/core/object.h"
#include "engine/ui/canvas_scaler.h"
#include "foundation/singleton.h"

// The root canvas's size over the reference resolution, per axis, and the smaller and larger of the two.
struct WindowScale {
    float X = 1;
    float Y = 1;
    float Min = 1;
    float Max = 1;
};

class WindowInfo : public Tolmar::Singleton::Singleton<WindowInfo> {
public:
    WindowInfo();

    float Width = 0;
    float WidthHalf = 0;
    float Height = 0;
    float HeightHalf = 0;
    // The canvas scaler of the root canvas; empty when the layer manager's node has none.
    engine::Ptr<engine::ui::CanvasScaler> CanvasScaler;
    // 1 on both axes when there is no scaler to compare with.
    WindowScale Scale;
};
