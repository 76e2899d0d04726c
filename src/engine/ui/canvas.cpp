/*
 * Keeps root canvases fitted to the screen and answers which canvas a node belongs to, sorts with
 * and draws through. Enabled canvases sit in one shared list; the layout pass walks it, skips
 * nested ones and derives size, scale and position for each root. The root, the sorting canvas and
 * the camera are not cached but looked up through the parents on each call, so reparenting or
 * disabling a canvas shows in the next answer.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

namespace {

std::vector<Canvas*>& CanvasList() {
    // Allocated once and not freed, so a canvas destroyed during program exit can still remove
    // itself.
    static auto* list = new std::vector<Canvas*>();
    return *list;
}

// The tolerance grows with a: 1080 accepts a difference of about 0.108, while values below 1
// accept 0.0001.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-4f * std::max(1.f, std::fabs(a)); }
bool Near(Vector3 a, Vector3 b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }

}  // namespace

Canvas::Canvas(const Canvas& other)
    : Component(other),
      renderMode_(other.renderMode_),
      sortingOrder_(other.sortingOrder_),
      overrideSorting_(other.overrideSorting_),
      planeDistance_(other.planeDistance_),
      worldCamera_(other.worldCamera_),
      scaleFactor_(other.scaleFactor_),
      referencePixelsPerUnit_(other.referencePixelsPerUnit_) {}

Canvas::~Canvas() {
    if (listed_) std::erase(CanvasList(), this);
}

void Canvas::OnEnable() {
    if (!listed_) {
        CanvasList().push_back(this);
        listed_ = true;
    }
    detail::EnsureUiHooks();
    if (!GetNode()->GetRectTransform()) {
        Debug::LogError("Canvas on '" + GetNode()->Path() + "' needs a UI rectangle; it is ignored");
        return;
    }
    UpdateRootLayout();
}

void Canvas::OnDisable() {
    if (listed_) std::erase(CanvasList(), this);
    listed_ = false;
}

const std::vector<Canvas*>& Canvas::AllCanvases() { return CanvasList(); }

Canvas* Canvas::Of(const Node* node) {
    for (const Node* n = node; n; n = n->Parent()) {
        for (const auto& c : n->Components()) {
            // Asks for Enabled() rather than IsActiveAndEnabled(), so canvases in a switched-off
            // tree still find their root.
            if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->Enabled() && !canvas->IsDestroyed()) {
                return canvas;
            }
        }
    }
    return nullptr;
}

bool Canvas::IsRootCanvas() const {
    const Node* n = GetNode();
    return !n || !Of(n->Parent());
}

Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Canvas* c = root; c; c = c->GetNode() ? Of(c->GetNode()->Parent()) : nullptr) root = c;
    return root;
}

Canvas* Canvas::SortingCanvas() const {
    Canvas* c = const_cast<Canvas*>(this);
    // A root ends the climb whatever its override flag says. A plain canvas inside an overriding
    // one inside a root stops at the overriding one.
    while (!c->overrideSorting_ || c->IsRootCanvas()) {
        if (c->IsRootCanvas()) return c;
        Canvas* parent = Of(c->GetNode()->Parent());
        if (!parent) return c;
        c = parent;
    }
    return c;
}

int Canvas::SortingOrder() const { return SortingCanvas()->sortingOrder_; }

float Canvas::ScaleFactor() const { return RootCanvas()->scaleFactor_; }

void Canvas::SetScaleFactor(float factor) {
    if (!(factor > 0) || !std::isfinite(factor)) return;  // a zero or broken factor would collapse the tree
    scaleFactor_ = factor;
    UpdateRootLayout();
}

render::Camera* Canvas::EffectiveCamera() const {
    const Canvas* root = RootCanvas();
    if (root->renderMode_ != RenderMode::ScreenSpaceCamera) return nullptr;
    render::Camera* camera = root->worldCamera_.TryGet();
    return camera && camera->IsActiveAndEnabled() ? camera : nullptr;
}

bool Canvas::UsesCamera() const { return EffectiveCamera() != nullptr; }

Affine2D Canvas::CanvasToScreen() const {
    if (render::Camera* camera = EffectiveCamera()) return camera->WorldToScreenMatrix();
    return {};
}

void Canvas::UpdateRootLayout() {
    Node* node = GetNode();
    RectTransform* rt = node ? node->GetRectTransform() : nullptr;
    if (!rt || !IsRootCanvas()) return;
    const Vector2 screen{static_cast<float>(std::max(1, platform::Device::ScreenWidth())),
                         static_cast<float>(std::max(1, platform::Device::ScreenHeight()))};
    // The scaler goes first because the size below divides by its factor; while active it replaces
    // a factor set through SetScaleFactor. A 1920x1080 screen at factor 2 gives a 960x540
    // rectangle.
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled()) {
        scaleFactor_ = scaler->ScaleFactorFor(screen);
    }
    const float scale = scaleFactor_;
    const Vector2 size = screen / scale;

    // With the pivot in the middle, the position set below is that of the rectangle's centre.
    if (rt->Pivot() != Vector2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
    const bool resized = !Near(rt->Size().x, size.x) || !Near(rt->Size().y, size.y);
    if (resized) rt->SetRootSize(size);

    Vector3 position{screen.x * 0.5f, screen.y * 0.5f, 0};
    float worldScale = scale;
    float rotation = 0;
    if (render::Camera* camera = EffectiveCamera()) {
        const Transform* ct = camera->GetTransform();
        const Vector3 eye = ct->Position();
        rotation = ct->Rotation();
        position = {eye.x, eye.y, eye.z + planeDistance_};
        // Pixels become world units: factor 2 at 100 pixels per unit makes a canvas unit 0.02
        // world units.
        worldScale = scale / camera->PixelsPerUnit();
    }
    if (!Near(rt->Rotation(), rotation)) rt->SetRotation(rotation);
    Vector3 parentScale{1, 1, 1};
    if (Transform* parent = rt->Parent()) parentScale = parent->LossyScale();
    // Dividing by the parent's scale cancels it: a world scale of 2 under a parent scaled by 4
    // needs 0.5. A zero parent scale counts as 1 to avoid dividing by zero.
    const Vector3 local{worldScale / (parentScale.x != 0 ? parentScale.x : 1),
                        worldScale / (parentScale.y != 0 ? parentScale.y : 1), 1};
    if (!Near(rt->LocalScale(), local)) rt->SetLocalScale(local);
    if (!Near(rt->Position(), position)) rt->SetPosition(position);
    // Last, so listeners see the new size, scale and position together.
    if (resized) Resized.Invoke();
}

void Canvas::ForceUpdateCanvases() {
    // Copy: laying out may enable or disable canvases through callbacks further down.
    const std::vector<Canvas*> canvases = CanvasList();
    for (Canvas* c : canvases) {
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) c->UpdateRootLayout();
    }
    UIBehaviour::CheckDimensions();
}

}  // namespace engine::ui
