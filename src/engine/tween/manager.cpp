#include "engine/tween/manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace engine::tween::detail {
Manager& Manager::Get() {
    static Manager* manager = new Manager();  // never destroyed: handles may reach it at exit
    return *manager;
}

void Manager::Add(std::shared_ptr<Core> tween) {
    if (!hooked_) {
        hooked_ = true;
        Engine::Get().AddHook(frame_slot::kTweens, [] { Get().Update(); });
        Engine::Get().AddResetHandler([] { Get().Reset(); });
    }
    tween->firstFrame = Time::FrameCount() + 1;
    active_.push_back(std::move(tween));
}

void Manager::Update() {
    const int64_t frame = Time::FrameCount();
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    updating_ = true;
    // Tweens added meanwhile wait for the next frame anyway; the list may grow, so index it afresh.
    const size_t n = active_.size();
    for (size_t i = 0; i < n && i < active_.size(); ++i) {
        Core& tween = *active_[i];
        if (tween.killed || tween.parent || !tween.playing || tween.firstFrame > frame) continue;
        const float dt = tween.unscaled ? unscaled : scaled;
        Guard(tween, [&] {
            if (tween.Advance(dt)) KillNow(tween);
        });
    }
    updating_ = false;
    if (dirty_) Compact();
}

void Manager::Compact() {
    dirty_ = false;
    for (auto& tween : active_) {
        if (tween->killed) dead_.push_back(tween);
    }
    std::erase_if(active_, [](const std::shared_ptr<Core>& tween) { return tween->killed || tween->parent; });
    // Releasing may resume an AsTask awaiter (a dropped source cancels it), which may start tweens: only
    // once the list is whole again.
    for (auto& tween : dead_) tween->Release();
    dead_.clear();
}

void Manager::Reset() {
    for (auto& tween : active_) tween->killed = true;
    if (updating_) {
        dirty_ = true;  // the frame in progress drops them when it is done
    } else {
        Compact();
    }
}

void Manager::KillNow(Core& tween) {
    if (tween.killed) return;
    tween.killed = true;
    dirty_ = true;
    if (tween.onKill) {
        try {
            tween.onKill();
        } catch (...) {
            Debug::LogException(std::current_exception(), tween.Describe("OnKill"));
        }
    }
    tween.NotifyDoneTree();
}

void Manager::Complete(Core& tween) {
    if (tween.killed || tween.parent) return;
    if (tween.busy) {
        tween.completeRequested = true;  // Guard completes it when the current move has unwound
        return;
    }
    Guard(tween, [&] {
        if (tween.RunToEnd()) KillNow(tween);
    });
}

int Manager::Count() const {
    return static_cast<int>(std::count_if(active_.begin(), active_.end(),
                                          [](const std::shared_ptr<Core>& t) { return !t->killed && !t->parent; }));
}

}  // namespace engine::tween::detail
