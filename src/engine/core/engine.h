#pragma once
// The engine: scenes, the frame loop and its eight phases, deferred destruction, application focus.
//
// One frame, in order:
//   1. Input          platform events become input state and queued pointer events   (hooks)
//   2. PointerEvents  the event system dispatches pointer events                      (hooks)
//   3. Start          for components that have not started
//   4. Update         every active, enabled component, in creation order
//   5. FrameUpdate    waiting continuations resume, then tweens advance               (hooks)
//   6. LateUpdate
//   7. Render         the world through the main camera, then the canvases            (hooks)
//   8. EndOfFrame     end-of-frame continuations resume (hooks), then deferred destroys happen
//
// Subsystems outside core (tasks, tweens, input, rendering) plug into the phases through hooks, so core
// depends on none of them.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/frame_slots.h"
#include "engine/core/scene.h"

namespace engine {

class Component;
class Node;
class Object;

class Engine {
public:
    static Engine& Get();
    // Destroys every scene and forgets pending work, leaving an engine as fresh as at start-up (time at 0).
    // Hooks and reset handlers stay registered.
    static void Reset();

    // Runs one frame. `unscaledDelta` is the frame's real duration; headless runs pass exactly 1/60 s.
    void Step(float unscaledDelta);
    void RunFrames(int frames, float unscaledDelta = 1.f / 60.f);
    bool InFrame() const { return inFrame_; }

    using HookId = int;
    // Hooks of a phase run in ascending order, then in registration order. The engine's own subsystems take
    // their slot from frame_slots.h; a hook added by phase and order alone is named "frame hook".
    HookId AddHook(const FrameSlot& slot, std::function<void()> hook);
    HookId AddHook(FramePhase phase, std::function<void()> hook, int order = 0);
    void RemoveHook(HookId id);
    // Called with each hook's slot just before it runs (null: no trace), to see what a frame runs in order.
    void SetHookTrace(std::function<void(const FrameSlot&)> trace) { hookTrace_ = std::move(trace); }
    // Called by Reset(), after the scenes are gone, so subsystems drop their pending work.
    void AddResetHandler(std::function<void()> handler);

    // Checks the engine's bookkeeping with ENGINE_ASSERT (assert.h): the slot-indexed start, update and
    // late-update lists against their components, every node's parent, scene and component links, and what
    // subsystems add with AddValidator (the task scheduler's lists). Between frames only. Does nothing in a
    // build without asserts.
    void Validate() const;
    void AddValidator(std::function<void()> validator);
    // Validate() at the end of every frame; off unless switched on (the tests switch it on).
    void SetValidation(bool on) { validation_ = on; }
    bool Validation() const { return validation_; }

    Scene& ActiveScene() { return *active_; }
    Scene& PersistentScene() { return *persistent_; }
    // Unloads the active scene (destroying its nodes at once) and makes a new empty one active.
    Scene& LoadScene(std::string name);
    std::vector<Scene*> LoadedScenes();

    void SetApplicationFocus(bool focused);
    void SetApplicationPause(bool paused);
    bool HasFocus() const { return focused_; }

    // Counts for diagnostics and benchmarks.
    size_t UpdateListSize() const { return updateList_.size(); }

private:
    friend class Time;
    friend class Lifecycle;
    friend class Node;
    friend class Component;
    friend class Object;

    Engine();
    void RunHooks(FramePhase phase);
    void RunStarts();
    void RunUpdates(std::vector<Component*>& list, bool late);
    void RunDeferredDestroys();
    void Compact(std::vector<Component*>& list, bool late);

    struct Hook {
        HookId id;
        FrameSlot slot;
        std::function<void()> fn;
        bool removed = false;
    };
    void MergeAddedHooks();
    // Held by pointer so a running hook stays put; hooks added or removed while hooks run take effect
    // when the running phase ends.
    std::vector<std::unique_ptr<Hook>> hooks_;
    std::vector<std::unique_ptr<Hook>> addedHooks_;
    int runningHooks_ = 0;
    std::vector<std::function<void()>> resetHandlers_;
    std::function<void(const FrameSlot&)> hookTrace_;
    std::vector<std::function<void()>> validators_;
    bool validation_ = false;
    HookId nextHook_ = 1;

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;

    std::vector<Component*> updateList_;
    std::vector<Component*> lateUpdateList_;
    std::vector<Component*> startList_;
    bool updateHoles_ = false;
    std::vector<std::shared_ptr<Object>> pendingDestroy_;

    bool inFrame_ = false;
    bool focused_ = true;

    // Time
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
    double time_ = 0, unscaledTime_ = 0;
    int64_t frameCount_ = 0;
    int targetFrameRate_ = -1;
};

}  // namespace engine
