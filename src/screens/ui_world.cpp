/*
 * Converts points between a canvas and the z 0 plane of the level. Both directions ask
 * OverlayCamera first: a camera means the canvas is in screen pixels and the point must be
 * projected, while null means x and y pass through and only z is flattened.
 */
#include "screens/ui_world.h"

#include "engine/core/node.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace App::UI {

namespace {

// The camera that draws the level, when the canvas of `ui` is not in the world already.
engine::render::Camera* OverlayCamera(const engine::Transform& ui) {
    const engine::ui::Canvas* nearest = engine::ui::Canvas::Of(ui.GetNode());
    // A nested canvas is judged by its root's render mode, not its own.
    const engine::ui::Canvas* canvas = nearest ? nearest->RootCanvas() : nullptr;
    if (canvas && canvas->GetRenderMode() == engine::ui::RenderMode::ScreenSpaceCamera &&
        !canvas->WorldCamera().IsNull()) {
        return nullptr;
    }
    return engine::render::Camera::Main();
}

}  // namespace

engine::Vector3 UiToWorld(const engine::Transform& ui) {
    const engine::Vector3 position = ui.Position();
    engine::render::Camera* camera = OverlayCamera(ui);
    if (!camera) return {position.x, position.y, 0};
    // The distance from the camera to the z 0 plane, for a camera looking along +z: at z -10 the
    // depth is 10.
    const float depth = -camera->GetTransform()->Position().z;
    const engine::Vector3 world = camera->ScreenToWorldPoint({position.x, position.y, depth});
    return {world.x, world.y, 0};
}

engine::Vector3 WorldToUi(engine::Vector3 world, const engine::Transform& uiOfCanvas) {
    engine::render::Camera* camera = OverlayCamera(uiOfCanvas);
    if (!camera) return {world.x, world.y, 0};
    const engine::Vector3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y, 0};
}

}  // namespace App::UI
