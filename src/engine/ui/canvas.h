#pragma once
// Canvas: the root of a tree of UI rectangles that is drawn after the world and receives pointer events.
//
// A root canvas (one with no enabled canvas above it) is laid out by the screen: its rectangle is the screen
// size divided by its scale factor (which a CanvasScaler on the same node sets), and
//   - ScreenSpaceOverlay: its world space is the screen's pixels (lower-left origin, y up), its centre at the
//     screen's centre; it draws over everything.
//   - ScreenSpaceCamera: it stands `planeDistance` in front of its world camera, scaled to fill that camera's
//     view, and draws through the camera (before the overlay canvases). Without a camera it acts as an overlay.
// A nested canvas is an ordinary rectangle of its parent's tree; with `overrideSorting` it draws as a canvas
// of its own at its own sorting order (above or below the others), otherwise with its parent in hierarchy
// order.
//
// Canvases draw in ascending sorting order (camera canvases first, then overlays; ties in creation order);
// within one, graphics draw in hierarchy order, so later siblings are on top. Pointer raycasts see them in
// the reverse order.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registration.h"
#include "engine/core/signal.h"

namespace engine::render {
class Camera;
}

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Component {
public:
    Canvas() = default;
    Canvas(const Canvas& other);
    ~Canvas() override;

    RenderMode GetRenderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
    // For a nested canvas without override, the sorting order of the canvas it draws with.
    int SortingOrder() const;
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }
    float PlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance) { planeDistance_ = distance; }
    Ptr<render::Camera> WorldCamera() const { return worldCamera_; }
    void SetWorldCamera(Ptr<render::Camera> camera) { worldCamera_ = std::move(camera); }

    // Canvas units per screen pixel's inverse: a 1080-unit-wide canvas on a 540-pixel screen has 0.5. Root
    // canvases only; nested ones report their root's.
    float ScaleFactor() const;
    void SetScaleFactor(float factor);
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float ppu) { referencePixelsPerUnit_ = ppu; }

    bool IsRootCanvas() const;
    Canvas* RootCanvas() const;
    // The canvas this one sorts and draws with: itself when root or overriding, else its parent's.
    Canvas* SortingCanvas() const;
    // The nearest enabled canvas at or above the node.
    static Canvas* Of(const Node* node);

    // World space of this canvas's tree to screen space.
    Affine2D CanvasToScreen() const;
    // True when the canvas draws through a camera.
    bool UsesCamera() const;
    render::Camera* EffectiveCamera() const;

    // A root canvas whose size changed with the screen's (a resized window), once laid out at the new size.
    Signal<> Resized{"canvas resized"};

    // Lays out every root canvas against the current screen now (the engine does it every frame).
    static void ForceUpdateCanvases();
    // The enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& AllCanvases();

    static void Register(Registration<Canvas>& r);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CanvasScaler;
    void UpdateRootLayout();

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float planeDistance_ = 100;
    Ptr<render::Camera> worldCamera_;
    float scaleFactor_ = 1;
    float referencePixelsPerUnit_ = 100;
    bool listed_ = false;
};

}  // namespace engine::ui
