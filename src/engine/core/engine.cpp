/*
 * Runs the frame loop and holds the state behind it: two scenes, the clocks, the per-frame
 * component lists, the hooks and the queue of objects to destroy. Step advances the clocks, then
 * runs hooks, starts, updates and deferred destroys in a fixed order. Callbacks may change the
 * lists while they are being walked, so removals leave null holes or flags and additions wait, and
 * the tidying comes after the walk. The Time functions read and set the same engine's fields.
 */
#include "engine/core/engine.h"

#include "engine/core/layer_names.h"

#include <dlfcn.h>
#include <time.h>

#include <algorithm>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/time.h"

namespace engine {

Engine::Engine()
    : active_(std::make_unique<Scene>("Main")), persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

Engine& Engine::Get() {
    static Engine* engine = new Engine();  // never destroyed: objects may still reach it at exit
    return *engine;
}

// Scenes are emptied first, while the lists their components are registered in still exist; only
// then are leftovers dropped. Reset handlers run after that, before the new scenes are made and
// the clocks return to zero. Frame hooks are not cleared here.
void Engine::Reset() {
    Engine& e = Get();
    e.active_->DestroyAll();
    e.persistent_->DestroyAll();
    e.pendingDestroy_.clear();
    e.updateList_.clear();
    e.lateUpdateList_.clear();
    e.startList_.clear();
    e.updateHoles_ = false;
    for (auto& handler : e.resetHandlers_) handler();
    e.active_ = std::make_unique<Scene>("Main");
    e.persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    e.deltaTime_ = e.unscaledDeltaTime_ = 0;
    e.timeScale_ = 1;
    e.time_ = e.unscaledTime_ = 0;
    e.frameCount_ = 0;
    e.targetFrameRate_ = -1;
    e.focused_ = true;
    LayerNames::Reset();
}

Engine::HookId Engine::AddHook(const FrameSlot& slot, std::function<void()> hook) {
    HookId id = nextHook_++;
    // Waits in addedHooks_ because RunHooks walks hooks_ by index, and sorting a new hook in would
    // shift entries under it.
    addedHooks_.push_back(std::make_unique<Hook>(Hook{id, slot, std::move(hook)}));
    if (runningHooks_ == 0) MergeAddedHooks();
    return id;
}

Engine::HookId Engine::AddHook(FramePhase phase, std::function<void()> hook, int order) {
    return AddHook(FrameSlot{phase, order, "frame hook"}, std::move(hook));
}

void Engine::MergeAddedHooks() {
    std::erase_if(hooks_, [](const std::unique_ptr<Hook>& h) { return h->removed; });
    // Erasing keeps the order, so without additions there is nothing to sort.
    if (addedHooks_.empty()) return;
    for (auto& h : addedHooks_) hooks_.push_back(std::move(h));
    addedHooks_.clear();
    // Stable, so hooks of equal phase and order run as registered: orders 0 and 5 joined by
    // another 0 give old 0, new 0, 5.
    std::stable_sort(hooks_.begin(), hooks_.end(), [](const auto& a, const auto& b) {
        return a->slot.phase != b->slot.phase ? a->slot.phase < b->slot.phase : a->slot.order < b->slot.order;
    });
}

void Engine::RemoveHook(HookId id) {
    for (auto& h : hooks_) {
        // Only marked, because the hook may be the one running now and its function must outlive
        // the call.
        if (h->id == id) h->removed = true;
    }
    std::erase_if(addedHooks_, [id](const std::unique_ptr<Hook>& h) { return h->id == id; });
    if (runningHooks_ == 0) MergeAddedHooks();
}

void Engine::AddResetHandler(std::function<void()> handler) { resetHandlers_.push_back(std::move(handler)); }

void Engine::RunHooks(FramePhase phase) {
    // A count rather than a flag: a hook may itself run hooks, and only the outermost pass may
    // merge.
    ++runningHooks_;
    for (size_t i = 0; i < hooks_.size(); ++i) {
        Hook& hook = *hooks_[i];
        if (hook.slot.phase != phase || hook.removed) continue;
        if (hookTrace_) hookTrace_(hook.slot);
        try {
            hook.fn();
        } catch (...) {
            Debug::LogException(std::current_exception(), hook.slot.name);
        }
    }
    if (--runningHooks_ == 0 &&
        (!addedHooks_.empty() || std::any_of(hooks_.begin(), hooks_.end(), [](const auto& h) { return h->removed; }))) {
        MergeAddedHooks();
    }
}

void Engine::RunStarts() {
    // A component registered by one of these Start calls lies past n and waits for the next frame.
    size_t n = startList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = startList_[i];
        if (!c || !c->live_) continue;
        // The slot is given up before Start runs, so whatever Start does to the component finds it
        // already off the list.
        startList_[i] = nullptr;
        c->startSlot_ = -1;
        Lifecycle::Start(*c);
    }
    // Keep the ones still waiting (inactive or disabled), with their slots renumbered.
    size_t out = 0;
    // Covers the whole list, including entries added during the pass. If A has started, B waits
    // and C is new, [null, B, C] becomes B at 0 and C at 1.
    for (size_t i = 0; i < startList_.size(); ++i) {
        if (Component* c = startList_[i]) {
            c->startSlot_ = static_cast<int32_t>(out);
            startList_[out++] = c;
        }
    }
    startList_.resize(out);
}

void Engine::RunUpdates(std::vector<Component*>& list, bool late) {
    size_t n = list.size();  // components added during this pass start next frame anyway
    // Walked by index because a callback may grow the list and move its storage.
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || !c->live_) continue;
        if (late) {
            Lifecycle::LateUpdate(*c);
        } else {
            Lifecycle::Update(*c);
        }
    }
}

// Closes the holes in place; `out` never passes the read position, so no unread entry is
// overwritten. [A, null, B] becomes [A, B], and B's slot changes from 2 to 1.
void Engine::Compact(std::vector<Component*>& list, bool late) {
    size_t out = 0;
    for (Component* c : list) {
        if (!c) continue;
        (late ? c->lateUpdateSlot_ : c->updateSlot_) = static_cast<int32_t>(out);
        list[out++] = c;
    }
    list.resize(out);
}

void Engine::RunDeferredDestroys() {
    // DestroyNow may queue more objects. They go into the emptied queue, not the batch being
    // walked, and are handled in the next round of this same call.
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& object : batch) {
            object->DestroyNow();
            object->destroyPending_ = false;
        }
    }
}

void Engine::Step(float unscaledDelta) {
    inFrame_ = true;
    ++frameCount_;
    unscaledDeltaTime_ = unscaledDelta;
    // With a delta of 0.02 and a scale of 0.5, time_ gains 0.01 and unscaledTime_ 0.02. A scale
    // set during the frame counts from the next Step.
    deltaTime_ = unscaledDelta * timeScale_;
    unscaledTime_ += unscaledDelta;
    time_ += deltaTime_;

    RunHooks(FramePhase::Input);
    RunHooks(FramePhase::PointerEvents);
    // Before the updates, so a component started here can get its first Update in the same frame.
    RunStarts();
    RunUpdates(updateList_, false);
    RunHooks(FramePhase::FrameUpdate);
    RunUpdates(lateUpdateList_, true);
    RunHooks(FramePhase::Render);
    RunHooks(FramePhase::EndOfFrame);
    // After rendering, so objects queued during the frame last through its draw and end-of-frame
    // hooks.
    RunDeferredDestroys();
    // Comes after the destroys, so holes they leave are closed in the same frame.
    if (updateHoles_) {
        Compact(updateList_, false);
        Compact(lateUpdateList_, true);
        updateHoles_ = false;
    }
    inFrame_ = false;
    if (validation_) Validate();
}

void Engine::RunFrames(int frames, float unscaledDelta) {
    for (int i = 0; i < frames; ++i) Step(unscaledDelta);
}

Scene& Engine::LoadScene(std::string name) {
    // The old scene is emptied before the new one exists. The persistent scene is untouched, and
    // the returned reference holds until the next LoadScene or Reset.
    active_->DestroyAll();
    active_ = std::make_unique<Scene>(std::move(name));
    return *active_;
}

std::vector<Scene*> Engine::LoadedScenes() { return {active_.get(), persistent_.get()}; }

namespace {

// Collects first and calls afterwards, so a callback may change the tree. The shared pointers keep
// each component's memory; one destroyed by an earlier callback is skipped, but one merely
// disabled since is still called.
template <class F>
void ForEachLiveComponent(Engine& e, F&& fn) {
    std::vector<std::shared_ptr<Component>> live;
    std::function<void(Node&)> collect = [&](Node& n) {
        // An inactive node ends the descent, as nothing below it can be active in the hierarchy.
        if (!n.ActiveInHierarchy()) return;
        for (auto& c : n.Components()) {
            if (c->IsActiveAndEnabled()) live.push_back(c);
        }
        for (auto& child : n.Children()) collect(*child);
    };
    for (Scene* s : e.LoadedScenes()) {
        for (auto& root : s->Roots()) collect(*root);
    }
    for (auto& c : live) {
        if (c->IsDestroyed()) continue;
        try {
            fn(*c);
        } catch (...) {
            Debug::LogException(std::current_exception(), c->Describe());
        }
    }
}

}  // namespace

void Engine::SetApplicationFocus(bool focused) {
    focused_ = focused;
    ForEachLiveComponent(*this, [focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::SetApplicationPause(bool paused) {
    ForEachLiveComponent(*this, [paused](Component& c) { c.OnApplicationPause(paused); });
}

// ---- Time ----

float Time::DeltaTime() { return Engine::Get().deltaTime_; }
float Time::UnscaledDeltaTime() { return Engine::Get().unscaledDeltaTime_; }
// Scaled time: it stands still while the scale is 0.
double Time::TimeSinceStart() { return Engine::Get().time_; }
double Time::UnscaledTime() { return Engine::Get().unscaledTime_; }
float Time::TimeScale() { return Engine::Get().timeScale_; }
// Negative scales become 0, so scaled time cannot run backwards.
void Time::SetTimeScale(float scale) { Engine::Get().timeScale_ = scale < 0 ? 0 : scale; }
int64_t Time::FrameCount() { return Engine::Get().frameCount_; }
int Time::TargetFrameRate() { return Engine::Get().targetFrameRate_; }
void Time::SetTargetFrameRate(int fps) { Engine::Get().targetFrameRate_ = fps; }

namespace {
// Fixed at static initialisation, so RealtimeSinceStartup ignores the time scale and does not
// restart on Reset.
const auto processStart = std::chrono::steady_clock::now();
}

double Time::RealtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - processStart).count();
}

namespace {
// glibc's clock_gettime reaches the vDSO through a wrapper of its own, which costs as much again as the
// coarse read itself; the vDSO's entry, when the process has one, gives the same clock directly.
// The browser has neither a vDSO (dlopen would abort) nor the coarse clock (EINVAL): its monotonic clock
// stands in.
detail::ClockGetTime FindClockGetTime() {
#ifdef __EMSCRIPTEN__
    return [](clockid_t, timespec* ts) { return clock_gettime(CLOCK_MONOTONIC, ts); };
#endif
    // RTLD_NOLOAD only finds a library already in the process; without one, or without the symbol,
    // the wrapper is used.
    if (void* vdso = dlopen("linux-vdso.so.1", RTLD_LAZY | RTLD_NOLOAD)) {
        if (void* entry = dlsym(vdso, "__vdso_clock_gettime")) return reinterpret_cast<detail::ClockGetTime>(entry);
    }
    return &clock_gettime;
}
}  // namespace

// The wrapper until this file's static initialisation finds the vDSO's entry, so that a tick read from
// another file's static initialisation is right too.
constinit detail::ClockGetTime detail::tickClock = &clock_gettime;
namespace {
// The variable exists only so that its initialiser makes the assignment at startup.
[[maybe_unused]] const bool tickClockFound = (detail::tickClock = FindClockGetTime(), true);
}  // namespace

}  // namespace engine
