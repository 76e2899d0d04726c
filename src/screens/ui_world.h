#pragma once
// Between the UI and the level's world. The screens' canvas is a screen-space overlay, whose world space is
// the screen's pixels; the level's scene is in world units under the main camera. A UI node's place in the
// world is the world point the camera shows under it, and a world point's place on the UI is its screen point.
// On a camera canvas, whose world is the camera's, both are the identity.

#include "engine/core/math.h"

namespace engine {
class Transform;
}

namespace App::UI {

// The world point (z 0) under a UI node's world position.
engine::Vector3 UiToWorld(const engine::Transform& ui);
// The UI world position, on the canvas of `uiOfCanvas`, that shows the world point.
engine::Vector3 WorldToUi(engine::Vector3 world, const engine::Transform& uiOfCanvas);

}  // namespace App::UI
