#pragma once
// Internal: the list of running tweens and the frame hook that advances them.

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/tween/tween_core.h"

namespace engine::tween::detail {

class Manager {
public:
    static Manager& Get();

    // Starts running a new top-level tween from the next frame.
    void Add(std::shared_ptr<Core> tween);
    void Update();
    // Forgets every tween without callbacks (Engine::Reset).
    void Reset();

    // Fires OnKill and ends the tween.
    void KillNow(Core& tween);
    // Runs it to its end (deferred while it is being advanced), then kills it.
    void Complete(Core& tween);
    // A tween joined a sequence: it leaves the list.
    void Adopted() { dirty_ = true; }

    template <class Match>
    int KillWhere(Match&& match, bool complete);
    template <class Match>
    bool Any(Match&& match) const {
        for (auto& t : active_) {
            if (!t->killed && !t->parent && match(*t)) return true;
        }
        return false;
    }
    int Count() const;

    // Runs `fn` on a top-level tween; a failure is logged and kills that tween only.
    template <class F>
    void Guard(Core& tween, F&& fn);

private:
    Manager() = default;
    void Compact();

    std::vector<std::shared_ptr<Core>> active_;
    std::vector<std::shared_ptr<Core>> dead_;  // kept for its capacity
    bool hooked_ = false;
    bool updating_ = false;
    bool dirty_ = false;
};

template <class F>
void Manager::Guard(Core& tween, F&& fn) {
    const bool outer = !tween.busy;
    tween.busy = true;
    try {
        fn();
    } catch (const TargetDestroyed&) {
        KillNow(tween);
    } catch (...) {
        Debug::LogException(std::current_exception(), tween.Describe(Core::stage));
        KillNow(tween);
    }
    Core::stage = nullptr;
    if (!outer) return;
    tween.busy = false;
    if (tween.completeRequested && !tween.killed) {
        tween.completeRequested = false;
        Complete(tween);
    }
}

template <class Match>
int Manager::KillWhere(Match&& match, bool complete) {
    int count = 0;
    const size_t n = active_.size();
    for (size_t i = 0; i < n && i < active_.size(); ++i) {
        std::shared_ptr<Core> tween = active_[i];  // a callback may reset the list
        if (tween->killed || tween->parent || !match(*tween)) continue;
        ++count;
        if (complete) {
            Complete(*tween);
        } else {
            KillNow(*tween);
        }
    }
    return count;
}

}  // namespace engine::tween::detail
