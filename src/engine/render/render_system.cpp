/*
 * Owns the current renderer and ties it to the engine's frame. The first non-null SetRenderer
 * installs the hooks; after that the begin hook opens a frame, the passes draw while it is open
 * and the end hook closes it. The built-in world pass draws the enabled render components through
 * the main camera. With no renderer, or with drawing off, no frame is opened and the passes are
 * skipped.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/bundle/texture.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/platform/device.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/render_component.h"

namespace engine::render {

namespace {

struct State {
    std::unique_ptr<Renderer> renderer;
    bool hooked = false;
    bool drawing = true;
    std::vector<RenderComponent*> drawList;  // reused every frame
};

State& GetState() {
    static auto* state = new State();  // never destroyed: the engine's hooks reach it at exit
    return *state;
}

void BeginFrame() {
    Renderer* r = GetRenderer();
    // Leaving the frame unopened is enough to turn drawing off, since passes and EndFrame both
    // test InFrame.
    if (!r || !GetState().drawing) return;
    const Camera* camera = Camera::Main();
    // The size is kept to at least 1 by 1 even if the device reports zero; without a main camera
    // the frame is cleared to black.
    r->BeginFrame(std::max(1, platform::Device::ScreenWidth()), std::max(1, platform::Device::ScreenHeight()),
                  camera ? camera->BackgroundColor() : Color::Black());
}

void EndFrame() {
    Renderer* r = GetRenderer();
    // Tests InFrame and not the drawing flag, so a frame already open is still closed if drawing
    // is switched off midway.
    if (r && r->InFrame()) r->EndFrame();
}

void DrawWorld(Renderer& r) {
    Camera* camera = Camera::Main();
    if (!camera) return;
    r.SetViewProjection(camera->WorldToScreenMatrix());
    auto& list = GetState().drawList;
    list.clear();
    // Works on its own list, so a Render that enables or disables components does not disturb the
    // loop below.
    for (RenderComponent* c : RenderComponent::Enabled()) {
        if (c->IsActiveAndEnabled() && camera->SeesLayer(c->GetNode()->Layer())) list.push_back(c);
    }
    // Creation numbers are unique, so ties cannot change places between frames although std::sort
    // is not stable. Given as (order, creation), (0, 7), (0, 3), (-1, 9) are drawn as 9, 3, 7.
    std::sort(list.begin(), list.end(), [](const RenderComponent* a, const RenderComponent* b) {
        return a->SortingOrder() != b->SortingOrder() ? a->SortingOrder() < b->SortingOrder()
                                                      : a->CreationOrder() < b->CreationOrder();
    });
    for (RenderComponent* c : list) {
        // Caught per component, so one that throws does not stop the rest or the reset of the view
        // projection.
        try {
            c->Render(r);
        } catch (...) {
            Debug::LogException(std::current_exception(), c->Describe());
        }
    }
    // Back to identity, so later passes start in screen pixels and not in this camera's world
    // units.
    r.SetViewProjection(Affine2D{});
}

// Runs its body once. The hooks fetch the renderer on each call, so replacing it needs no new
// hooks and a null one leaves them idle.
void Hook() {
    State& s = GetState();
    if (s.hooked) return;
    s.hooked = true;
    Engine& e = Engine::Get();
    e.AddHook(frame_slot::kBeginFrame, BeginFrame);
    AddRenderPass(frame_slot::kWorldPass, DrawWorld);
    e.AddHook(frame_slot::kEndFrame, EndFrame);
    SetTextureLoadedHandler([](Texture& texture) {
        if (Renderer* r = GetRenderer()) r->Prepare(texture);
    });
}

}  // namespace

void SetRenderer(std::unique_ptr<Renderer> renderer) {
    State& s = GetState();
    // An open frame is finished on the old renderer before the assignment destroys it.
    if (s.renderer && s.renderer->InFrame()) s.renderer->EndFrame();
    s.renderer = std::move(renderer);
    if (s.renderer) Hook();
}

Renderer* GetRenderer() { return GetState().renderer.get(); }

void SetDrawing(bool drawing) { GetState().drawing = drawing; }

int AddRenderPass(const FrameSlot& slot, RenderPass pass) {
    // Outside these limits no frame would be open, and the wrapper below would silently skip the
    // pass.
    if (slot.phase != FramePhase::Render || slot.order <= frame_slot::kBeginFrame.order ||
        slot.order >= frame_slot::kEndFrame.order) {
        throw std::invalid_argument("AddRenderPass: a pass's order lies strictly between kBeginFrame and kEndFrame");
    }
    // The returned id is the engine's hook id, the one RemoveRenderPass expects.
    return Engine::Get().AddHook(slot, [pass = std::move(pass)] {
        Renderer* r = GetRenderer();
        if (r && r->InFrame()) pass(*r);
    });
}

int AddRenderPass(int order, RenderPass pass) {
    return AddRenderPass(FrameSlot{FramePhase::Render, order, "render pass"}, std::move(pass));
}

void RemoveRenderPass(int id) { Engine::Get().RemoveHook(id); }

// A missing renderer, a missing frame or a failed write is logged and returned as false, so
// callers need not catch WritePng's exceptions.
bool Screenshot(const std::filesystem::path& path) {
    const Renderer* r = GetRenderer();
    if (!r) {
        Debug::LogError("Screenshot: there is no renderer");
        return false;
    }
    Bitmap frame;
    if (!r->ReadPixels(frame)) {
        Debug::LogError("Screenshot: the renderer has no finished frame to read");
        return false;
    }
    try {
        WritePng(path, frame);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Screenshot: ") + e.what());
        return false;
    }
    return true;
}

}  // namespace engine::render
