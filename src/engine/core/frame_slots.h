#pragma once
// The order of the engine's hooks inside each phase of a frame, in one place. A slot names its phase, its
// order (lower runs first; hooks of one order run in registration order) and the name the trace and the log
// use. Subsystems register with Engine::AddHook(slot, hook); a new hook gets a slot here, with its reason.

namespace engine {

// The phases that take hooks, in the order a frame runs them (engine.h shows the whole frame).
enum class FramePhase { Input, PointerEvents, FrameUpdate, Render, EndOfFrame };

struct FrameSlot {
    FramePhase phase;
    int order;
    const char* name;
};

namespace frame_slot {

// Input: platform events become input state and queued pointer events.
// A replayed --script file's events join the platform's before they are read, so they count the same.
inline constexpr FrameSlot kScriptedInput{FramePhase::Input, -100, "scripted input"};
inline constexpr FrameSlot kInput{FramePhase::Input, 0, "input"};
// After input, before the event system hits: a resized window's canvases have their new rectangles.
inline constexpr FrameSlot kInputLayout{FramePhase::Input, 50, "canvas layout for input"};

// PointerEvents: the current event system dispatches the queued pointer events.
inline constexpr FrameSlot kPointerEvents{FramePhase::PointerEvents, 0, "pointer events"};

// FrameUpdate, after the components' Update.
// Finished transfers complete before the waits resume, so a task awaiting one goes on in this frame.
inline constexpr FrameSlot kHttpPoll{FramePhase::FrameUpdate, -10, "http poll"};
// Next frame, delays, wait-until.
inline constexpr FrameSlot kTaskWaits{FramePhase::FrameUpdate, 0, "task waits"};
// After the waits: a continuation that starts, kills or completes a tween does so before tweens advance.
inline constexpr FrameSlot kTweens{FramePhase::FrameUpdate, 100, "tweens"};
// After the waits and tweens, so a sound that either starts this frame begins counting its time in the next.
inline constexpr FrameSlot kAudio{FramePhase::FrameUpdate, 200, "audio"};

// Render, after LateUpdate. Hooks outside kBeginFrame..kEndFrame run outside the frame and must not draw;
// render passes (render_system.h) run strictly between them.
// Layout is not drawing: canvases settle their rectangles before the frame begins.
inline constexpr FrameSlot kRenderLayout{FramePhase::Render, -1500, "canvas layout for render"};
inline constexpr FrameSlot kBeginFrame{FramePhase::Render, -1000, "begin frame"};
// The world through the main camera, then the canvases over it.
inline constexpr FrameSlot kWorldPass{FramePhase::Render, 0, "world pass"};
inline constexpr FrameSlot kCanvasPass{FramePhase::Render, 100, "canvas pass"};
inline constexpr FrameSlot kEndFrame{FramePhase::Render, 1000, "end frame"};

// EndOfFrame: end-of-frame waits resume; deferred destroys follow (not a hook).
inline constexpr FrameSlot kEndOfFrameWaits{FramePhase::EndOfFrame, 0, "end-of-frame waits"};

}  // namespace frame_slot
}  // namespace engine
