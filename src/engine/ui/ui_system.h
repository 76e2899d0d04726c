#pragma once
// The canvases as the frame sees them: which canvases draw on their own and in what order, the graphics each
// draws with their canvas-group alpha and clip, and the pointer raycast over them. The engine lays the
// canvases out in the Input phase (after the input state is built, before pointer events) and again before
// drawing, and draws them in the render pass kCanvasPass (frame_slots.h), after the world.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Node;
}

namespace engine::ui {

class Canvas;
class Graphic;

struct DrawItem {
    Graphic* graphic = nullptr;
    float alpha = 1;        // the canvas groups' product
    bool clipped = false;   // `clip` applies
    bool inverted = false;  // the graphic shows only outside `clip` (a hole in the masks above it)
    Rect clip{};            // screen space
    bool raycastable = false;
};

// A canvas that sorts on its own (a root canvas, or a nested canvas overriding sorting) and its graphics in
// drawing order.
struct CanvasLayer {
    Canvas* canvas = nullptr;
    Affine2D toScreen{};
    bool camera = false;
    int sortingOrder = 0;
    uint64_t sequence = 0;
    std::vector<DrawItem> items;
};

// The layers in drawing order (the first is drawn first). Valid until the scene changes.
const std::vector<CanvasLayer>& CollectCanvasLayers();

struct RaycastResult {
    Ptr<Node> node;  // the node of the graphic hit
    Ptr<Graphic> graphic;
    Ptr<Canvas> canvas;  // the graphic's sorting canvas
    int depth = -1;      // drawing position over all canvases: higher is on top
    int sortingOrder = 0;
    Vector2 screenPosition;

    bool IsValid() const { return !node.IsNull(); }
};

// Every raycastable graphic under `screen`, topmost first. A graphic is raycastable when it is a raycast
// target, no canvas group above it turns off blocksRaycasts, the point lies inside every rectangle mask that
// clips it, and its nearest canvas has an enabled GraphicRaycaster.
std::vector<RaycastResult> RaycastAll(Vector2 screen);

namespace detail {
// Installs the layout, dimension and drawing hooks once.
void EnsureUiHooks();
}  // namespace detail

}  // namespace engine::ui
