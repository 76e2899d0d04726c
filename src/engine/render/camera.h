#pragma once
// Camera: an orthographic view of the world. It looks along +z from its node's position; its rotation about
// the screen axis turns the view. `orthographicSize` is half the view's height in world units, and the width
// follows the screen's aspect.
//
// Screen points are in pixels from the lower-left corner of the screen, y up (the engine's screen space, as
// pointer positions are given); their z is the distance in front of the camera in world units. Viewport
// points are the same divided by the screen size: (0, 0) lower-left, (1, 1) upper-right.
//
// The screen is the device's (platform::Device::ScreenWidth/ScreenHeight), which the window keeps current.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registration.h"

namespace engine::render {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
};

class Camera : public Component {
public:
    Camera() = default;
    Camera(const Camera& other);  // a copy is listed once it is enabled itself
    ~Camera() override;

    // The first active, enabled camera whose node is named "Main Camera" or whose `mainCamera` flag is set,
    // in the order the cameras were enabled; null when there is none.
    static Camera* Main();
    // The active, enabled cameras, in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    Color BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color color) { backgroundColor_ = color; }
    // Node layers the camera draws: bit n for layer n. All by default.
    uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask_ >> layer) & 1u; }
    bool IsMainCamera() const { return mainCamera_; }
    void SetMainCamera(bool main) { mainCamera_ = main; }

    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;
    // Pixels per world unit.
    float PixelsPerUnit() const;

    // World to screen (z: distance in front of the camera), and back.
    Affine2D WorldToScreenMatrix() const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // The ray from the camera's plane through the screen point, along the view direction (+z).
    Ray ScreenPointToRay(Vector3 screen) const;
    // The part of the world the camera shows, when it is not rotated (the bounding box otherwise).
    Rect WorldViewRect() const;

    static void Register(Registration<Camera>& r);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float orthographicSize_ = 5;
    Color backgroundColor_ = Color::FromBytes(49, 77, 121);
    uint32_t cullingMask_ = 0xFFFFFFFFu;
    bool mainCamera_ = false;
    bool listed_ = false;
};

}  // namespace engine::render
