#pragma once
// WindowInfo: the size of the root canvas (the layer manager's) in canvas units, and how far it departs
// from the canvas scaler's reference resolution. Measured on first use, and again by Refresh: on the desktop
// the window can be resized, and the components that adapt to it (WindowResizeListener) measure it anew.

#include <functional>

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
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

    // Measures the root canvas as it is now.
    void Refresh();

    float Width = 0;
    float WidthHalf = 0;
    float Height = 0;
    float HeightHalf = 0;
    // The canvas scaler of the root canvas; empty when the layer manager's node has none.
    engine::Ptr<engine::ui::CanvasScaler> CanvasScaler;
    // 1 on both axes when there is no scaler to compare with.
    WindowScale Scale;
};

// Calls `resized` whenever the root canvas changes size, after WindowInfo has measured it again; stops when
// destroyed. A component that adapts to the window holds one.
class WindowResizeListener {
public:
    explicit WindowResizeListener(std::function<void()> resized);
    ~WindowResizeListener();
    WindowResizeListener(const WindowResizeListener&) = delete;
    WindowResizeListener& operator=(const WindowResizeListener&) = delete;

private:
    engine::Ptr<engine::ui::Canvas> canvas_;
    int id_ = 0;
};
