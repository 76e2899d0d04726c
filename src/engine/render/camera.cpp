/*
 * Keeps the list of enabled cameras and converts points between the world, screen pixels and
 * viewport fractions. OnEnable and OnDisable maintain the list that Main searches. The conversions
 * all go through WorldToScreenMatrix, which is rebuilt on each call from the node's transform, the
 * orthographic size and the device's current screen size, so a move or resize takes effect at
 * once.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/platform/device.h"

namespace engine::render {

namespace {

std::vector<Camera*>& CameraList() {
    static auto* list = new std::vector<Camera*>();  // never destroyed: components may outlive statics
    return *list;
}

}  // namespace

// listed_ is left at false: a copied true would make the copy's OnEnable return early and keep it
// out of the list.
Camera::Camera(const Camera& other)
    : Component(other),
      orthographicSize_(other.orthographicSize_),
      backgroundColor_(other.backgroundColor_),
      cullingMask_(other.cullingMask_),
      mainCamera_(other.mainCamera_) {}

// Takes the pointer out of the list before the object goes; after an ordinary disable listed_ is
// false and this does nothing.
Camera::~Camera() { Camera::OnDisable(); }

void Camera::OnEnable() {
    if (listed_) return;
    listed_ = true;
    CameraList().push_back(this);
}

void Camera::OnDisable() {
    if (!listed_) return;
    listed_ = false;
    // std::erase keeps the order of the others, which Main depends on.
    std::erase(CameraList(), this);
}

const std::vector<Camera*>& Camera::AllCameras() { return CameraList(); }

Camera* Camera::Main() {
    // The flag and the name count equally, so the camera enabled first wins even if a later one
    // has the flag.
    for (Camera* camera : CameraList()) {
        if (camera->mainCamera_ || (camera->GetNode() && camera->GetNode()->Name() == "Main Camera")) return camera;
    }
    return nullptr;
}

int Camera::PixelWidth() const { return platform::Device::ScreenWidth(); }
int Camera::PixelHeight() const { return platform::Device::ScreenHeight(); }
float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(std::max(1, PixelHeight()));
}
float Camera::PixelsPerUnit() const {
    // A 1080 pixel high screen with size 5 gives 1080 / 10 = 108 pixels per unit. The floor keeps
    // a zero or negative size from dividing by zero or flipping the view.
    return static_cast<float>(PixelHeight()) / (2.f * std::max(orthographicSize_, 1e-6f));
}

Affine2D Camera::WorldToScreenMatrix() const {
    const Transform* t = GetTransform();
    const Vector3 position = t ? t->Position() : Vector3{};
    const float rotation = t ? t->Rotation() : 0.f;
    // Unit scale is used on purpose of the result: scaling the camera's node does not zoom the
    // view.
    const Affine2D view = Affine2D::TRS(position, rotation, Vector3::One()).Inverse();
    const float s = PixelsPerUnit();
    // Scales to pixels, then moves the camera's position to the middle of the screen. At 1920 by
    // 1080, size 5 and an unrotated camera at the origin, world (1, 2) lands on (960 + 108, 540 +
    // 216) = (1068, 756).
    const Affine2D toScreen{s, 0, 0, s, PixelWidth() * 0.5f, PixelHeight() * 0.5f, 0};
    return toScreen * view;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return WorldToScreenMatrix().MultiplyPoint(world); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return WorldToScreenMatrix().Inverse().MultiplyPoint(screen);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 screen = WorldToScreenPoint(world);
    return {screen.x / static_cast<float>(std::max(1, PixelWidth())),
            screen.y / static_cast<float>(std::max(1, PixelHeight())), screen.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    return ScreenToWorldPoint(
        {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()), viewport.z});
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return {ScreenToWorldPoint({screen.x, screen.y, 0}), {0, 0, 1}}; }

Rect Camera::WorldViewRect() const {
    const Rect screen{0, 0, static_cast<float>(PixelWidth()), static_cast<float>(PixelHeight())};
    return WorldToScreenMatrix().Inverse().TransformBounds(screen);
}

void Camera::Register(Registration<Camera>& r) {
    r.Field("orthographicSize", &Camera::orthographicSize_)
        .Field("backgroundColor", &Camera::backgroundColor_)
        .Field("cullingMask", &Camera::cullingMask_)
        .Field("mainCamera", &Camera::mainCamera_);
}

}  // namespace engine::render

ENGINE_REGISTER_COMPONENT(engine::render::Camera);
