/*
 * Turns the active canvases into sorted layers of draw items, then draws them or tests a point
 * against them. CollectCanvasLayers starts a Walker at each active root canvas that has a UI
 * rectangle; the walk carries the group effect, the clip and the nearest canvas down the node tree
 * and sets aside nested canvases that override sorting, which get layers of their own.
 * DrawCanvases goes through the layers forward and RaycastAll backward, so what is drawn last is
 * hit first. Both rebuild the same static list, so a reference from an earlier call shows the
 * newer contents.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_mask.h"

namespace engine::ui {

namespace {

struct Clip {
    bool on = false;
    Rect rect{};
};

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not meet give a zero size instead of a negative one: x ranges 0 to 10 and
    // 20 to 30 give x0 = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

struct Walker {
    std::vector<CanvasLayer>& layers;
    std::unordered_map<const Canvas*, bool> raycasters;
    std::vector<std::pair<Canvas*, CanvasGroup::Effect>> overriding;  // nested canvases to walk on their own

    // The answer is cached per canvas for one collection, as it is asked for graphic after
    // graphic. A disabled raycaster counts as none.
    bool HasRaycaster(const Canvas* canvas) {
        if (!canvas) return false;
        auto it = raycasters.find(canvas);
        if (it != raycasters.end()) return it->second;
        const auto* r = canvas->GetComponent<GraphicRaycaster>();
        const bool has = r && r->Enabled();
        raycasters.emplace(canvas, has);
        return has;
    }

    // Effect and clip are passed by value, so what a node's groups and masks change reaches its
    // own graphics and its descendants but not its siblings.
    void Walk(const Node& node, CanvasLayer& layer, const Canvas* nearest, CanvasGroup::Effect effect, Clip clip) {
        if (!node.ActiveInHierarchy()) return;
        const size_t firstItem = layer.items.size();
        const Clip inherited = clip;
        for (const auto& c : node.Components()) {
            Component* component = c.get();
            if (component->IsDestroyed() || !component->Enabled()) continue;
            if (auto* canvas = dynamic_cast<Canvas*>(component)) {
                // The layer's own canvas is exempt because its walk starts at that canvas's node;
                // without the test it would set itself aside again.
                if (canvas != layer.canvas && canvas->OverrideSorting()) {
                    layer.items.resize(firstItem);  // this node and its tree belong to that canvas
                    overriding.emplace_back(canvas, effect);
                    return;
                }
                nearest = canvas;
            } else if (auto* group = dynamic_cast<CanvasGroup*>(component)) {
                effect = group->Apply(effect);
            } else if (auto* mask = dynamic_cast<RectMask*>(component)) {
                const Rect r = mask->ScreenRect(layer.toScreen);
                // Nested masks narrow the clip to their common area; the first one met sets it.
                clip.rect = clip.on ? Intersect(clip.rect, r) : r;
                clip.on = true;
            }
        }
        // Graphics after the node's groups and masks, whatever the component order.
        for (const auto& c : node.Components()) {
            auto* graphic = dynamic_cast<Graphic*>(c.get());
            if (!graphic || graphic->IsDestroyed() || !graphic->Enabled()) continue;
            DrawItem item;
            item.graphic = graphic;
            item.alpha = effect.alpha;
            item.clipped = clip.on && graphic->Maskable();
            item.clip = clip.rect;
            if (item.clipped && graphic->InvertsMask()) {
                item.inverted = true;
                // The hole comes from the masks above this node, so a mask on the graphic's own
                // node does not shape it.
                item.clip = inherited.rect;
            }
            item.raycastable = graphic->RaycastTarget() && effect.blocksRaycasts && HasRaycaster(nearest);
            layer.items.push_back(item);
        }
        // Children follow their parent's graphics in the list, so they are drawn over them.
        for (const auto& child : node.Children()) Walk(*child, layer, nearest, effect, clip);
    }

    void AddLayer(Canvas* canvas, CanvasGroup::Effect effect) {
        CanvasLayer layer;
        layer.canvas = canvas;
        layer.toScreen = canvas->CanvasToScreen();
        layer.camera = canvas->UsesCamera();
        layer.sortingOrder = canvas->SortingOrder();
        layer.sequence = canvas->InstanceId();
        layers.push_back(std::move(layer));
        const size_t index = layers.size() - 1;
        // Walk into a local so the vector may grow meanwhile.
        CanvasLayer current = std::move(layers[index]);
        // The walk starts without a clip, so masks above a nested canvas that overrides sorting do
        // not cut it.
        Walk(*canvas->GetNode(), current, canvas, effect, {});
        layers[index] = std::move(current);
    }
};

void LayoutCanvases() { Canvas::ForceUpdateCanvases(); }

// An exception from one graphic is logged and goes no further, so the remaining items are still
// drawn and the caller still reaches its PopClipRect.
void DrawGuarded(render::Renderer& renderer, const DrawItem& item) {
    try {
        item.graphic->Draw(renderer, item.alpha);
    } catch (...) {
        Debug::LogException(std::current_exception(), item.graphic->Describe());
    }
}

// A graphic with a hole where the masks above it show: drawn through the four bands of the screen around
// the masks' rectangle.
void DrawOutside(render::Renderer& renderer, const DrawItem& item) {
    const float w = static_cast<float>(renderer.Width()), h = static_cast<float>(renderer.Height());
    const Rect& c = item.clip;
    // On a 100 by 80 screen with a hole at x 20, y 10, 30 wide and 40 high, the bands are {0, 50,
    // 100, 30}, {0, 0, 100, 10}, {0, 10, 20, 40} and {50, 10, 50, 40}. They do not overlap, so a
    // translucent graphic is not blended twice.
    const Rect bands[] = {{0, c.yMax(), w, h - c.yMax()},
                          {0, 0, w, c.y},
                          {0, c.y, c.x, c.height},
                          {c.xMax(), c.y, w - c.xMax(), c.height}};
    for (const Rect& band : bands) {
        if (band.width <= 0 || band.height <= 0) continue;
        renderer.PushClipRect(band);
        DrawGuarded(renderer, item);
        renderer.PopClipRect();
    }
}

void DrawCanvases(render::Renderer& renderer) {
    const std::vector<CanvasLayer>& layers = CollectCanvasLayers();
    for (const CanvasLayer& layer : layers) {
        renderer.SetViewProjection(layer.toScreen);
        bool pushed = false;
        Rect current{};
        for (const DrawItem& item : layer.items) {
            // Neighbouring items with the same clip share one push. An inverted item ends the run
            // first, because it pushes bands of its own.
            if (pushed && (!item.clipped || item.inverted || !(item.clip == current))) {
                renderer.PopClipRect();
                pushed = false;
            }
            if (item.inverted) {
                DrawOutside(renderer, item);
                continue;
            }
            if (item.clipped && !pushed) {
                renderer.PushClipRect(item.clip);
                current = item.clip;
                pushed = true;
            }
            DrawGuarded(renderer, item);
        }
        if (pushed) renderer.PopClipRect();
    }
    renderer.SetViewProjection(Affine2D{});
}

}  // namespace

const std::vector<CanvasLayer>& CollectCanvasLayers() {
    static auto* layers = new std::vector<CanvasLayer>();
    layers->clear();
    Walker walker{*layers, {}, {}};
    for (Canvas* canvas : Canvas::AllCanvases()) {
        if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas() && canvas->GetNode()->GetRectTransform()) {
            // Only the groups above the canvas are combined here; Walk applies those on the
            // canvas's own node.
            walker.AddLayer(canvas, CanvasGroup::Combined(canvas->GetNode()->Parent()));
        }
    }
    // Nested canvases that sort on their own; walking them may find more.
    for (size_t i = 0; i < walker.overriding.size(); ++i) {
        // Copied out by value, since AddLayer may append to overriding and move its storage.
        auto [canvas, effect] = walker.overriding[i];
        walker.AddLayer(canvas, effect);
    }
    std::stable_sort(layers->begin(), layers->end(), [](const CanvasLayer& a, const CanvasLayer& b) {
        // This comes before the sorting order: a camera canvas with order 5 is still drawn before
        // an overlay with order 0.
        if (a.camera != b.camera) return a.camera;  // camera canvases under the overlays
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.sequence < b.sequence;
    });
    return *layers;
}

std::vector<RaycastResult> RaycastAll(Vector2 screen) {
    std::vector<RaycastResult> hits;
    const std::vector<CanvasLayer>& layers = CollectCanvasLayers();
    int depth = 0;
    for (const CanvasLayer& layer : layers) depth += static_cast<int>(layer.items.size());
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        for (auto item = layer->items.rbegin(); item != layer->items.rend(); ++item) {
            // Counted down before the tests, so skipped items use up a position too. With layers
            // of 3 and 2 items the count starts at 5 and the topmost item has depth 4.
            --depth;
            if (!item->raycastable) continue;
            // A normal item is skipped when the point is outside its clip, an inverted one when
            // the point is inside the hole.
            if (item->clipped && item->clip.Contains(screen) == item->inverted) continue;
            if (!item->graphic->Raycast(screen, layer->toScreen)) continue;
            RaycastResult hit;
            hit.node = Ptr<Node>(item->graphic->GetNode());
            hit.graphic = Ptr<Graphic>(item->graphic);
            hit.canvas = Ptr<Canvas>(layer->canvas);
            hit.depth = depth;
            hit.sortingOrder = layer->sortingOrder;
            hit.screenPosition = screen;
            hits.push_back(std::move(hit));
        }
    }
    return hits;
}

namespace detail {

// The static flag makes repeated calls harmless; a second set of hooks would lay out and draw the
// canvases twice.
void EnsureUiHooks() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine& e = Engine::Get();
    e.AddHook(frame_slot::kInputLayout, LayoutCanvases);
    e.AddHook(frame_slot::kRenderLayout, LayoutCanvases);
    render::AddRenderPass(frame_slot::kCanvasPass, DrawCanvases);
}

}  // namespace detail

}  // namespace engine::ui
