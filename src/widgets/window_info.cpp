/*
 * Measures the layer manager's root canvas and derives half sizes and scale ratios from it. The
 * constructor and the resize listener share Refresh, which overwrites the public fields in place,
 * so a copied value goes stale at the next resize.
 */
#include "widgets/window_info.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/platform/device.h"
#include "layers/layer_manager.h"

WindowInfo::WindowInfo() { Refresh(); }

void WindowInfo::Refresh() {
    Tolmar::Layer::LayerManager* manager = Tolmar::Layer::LayerManager::Instance();
    CanvasScaler = manager->GetComponent<engine::ui::CanvasScaler>();
    // The root canvas takes its size from the screen once a frame; measure what it is now, not last frame.
    engine::ui::Canvas::ForceUpdateCanvases();
    // The screen size in pixels serves only when the node has no rect transform.
    engine::Vector2 size{static_cast<float>(engine::platform::Device::ScreenWidth()),
                         static_cast<float>(engine::platform::Device::ScreenHeight())};
    if (const engine::RectTransform* rect = manager->GetNode()->GetRectTransform()) size = rect->Size();
    Width = size.x;
    WidthHalf = size.x * 0.5f;
    Height = size.y;
    HeightHalf = size.y * 0.5f;

    // Back to 1 first, so an early return or a zero reference axis leaves no ratio from an earlier
    // measurement. A 1080x2400 canvas over a 1080x1920 reference gives X 1, Y 1.25, Min 1 and Max
    // 1.25.
    Scale = WindowScale{};
    const engine::ui::CanvasScaler* scaler = CanvasScaler.TryGet();
    if (!scaler) return;
    const engine::Vector2 reference = scaler->ReferenceResolution();
    if (reference.x > 0) Scale.X = size.x / reference.x;
    if (reference.y > 0) Scale.Y = size.y / reference.y;
    Scale.Min = std::min(Scale.X, Scale.Y);
    Scale.Max = std::max(Scale.X, Scale.Y);
}

WindowResizeListener::WindowResizeListener(std::function<void()> resized) {
    Tolmar::Layer::LayerManager* manager = Tolmar::Layer::LayerManager::Instance();
    engine::ui::Canvas* canvas = manager ? manager->GetComponent<engine::ui::Canvas>() : nullptr;
    // Without a canvas nothing is registered, and the empty `canvas_` makes the destructor do
    // nothing.
    if (!canvas) return;
    canvas_ = canvas;
    id_ = canvas->Resized.AddListener([resized = std::move(resized)] {
        WindowInfo::Instance().Refresh();
        resized();
    });
}

WindowResizeListener::~WindowResizeListener() {
    if (engine::ui::Canvas* canvas = canvas_.TryGet()) canvas->Resized.RemoveListener(id_);
}
