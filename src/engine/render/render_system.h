#pragma once
// The render system: the one current renderer, the frame's render passes, and screenshots.
//
// Every frame, in the engine's Render phase, when a renderer is set (the slots of frame_slots.h):
//   kBeginFrame   BeginFrame at the device's screen size, cleared to the main camera's background colour
//                 (black without a main camera)
//   kWorldPass    the world through the main camera: every active, enabled RenderComponent (sprites, trails,
//                 particles) by sorting order, then creation order
//   kCanvasPass   the canvases (the UI layer registers its pass here)
//   kEndFrame     EndFrame: the last batch goes out, the window shows the frame
// A pass added with AddRenderPass runs between them at its order; a plain Render-phase hook outside
// kBeginFrame..kEndFrame runs outside the frame and must not draw.
//
// The runner chooses the renderer: the window's SdlRenderer, or headless the SurfaceRenderer when a
// screenshot is wanted and the NullRenderer otherwise. Without one nothing is drawn, which is what tests of
// other subsystems get.

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/frame_slots.h"
#include "engine/render/renderer.h"

namespace engine::render {

// Makes `renderer` the current one (null: none), ending the frame of the one it replaces.
void SetRenderer(std::unique_ptr<Renderer> renderer);
// The current renderer, or null.
Renderer* GetRenderer();
// False: the frames that follow run without drawing (no BeginFrame, so the passes draw nothing and the window
// shows nothing new) until it is true again. A runner uses it to run frames faster than a display shows them.
void SetDrawing(bool drawing);

using RenderPass = std::function<void(Renderer&)>;
// Runs `pass` every frame while a renderer is set, between BeginFrame and EndFrame, in ascending order.
// Passes run inside the engine's catch: an error ends only that pass for that frame.
int AddRenderPass(const FrameSlot& slot, RenderPass pass);
int AddRenderPass(int order, RenderPass pass);
void RemoveRenderPass(int id);

// Writes the last finished frame as a PNG file. False (and an error in the log) when there is no renderer,
// no frame yet, the backend cannot read its pixels, or the file cannot be written.
bool Screenshot(const std::filesystem::path& path);

}  // namespace engine::render
