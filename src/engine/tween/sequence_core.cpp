/*
 * Plays a timeline whose tweens and callbacks sit in one list, each at an absolute time. Building
 * is open only until the sequence starts, is killed or gains a parent, and keeps the total
 * duration up to date as items arrive. At the start the list is sorted; from then on eased
 * progress becomes a sequence time, and the list is walked from the time shown last to the new
 * one, forward in order or backward in reverse.
 */
#include "engine/tween/sequence_core.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/tween/manager.h"

namespace engine::tween::detail {

SequenceCore::~SequenceCore() {
    // Handles may outlive the sequence: leave its tweens standing alone, dead.
    for (auto& item : items_) {
        if (!item.tween) continue;
        item.tween->killed = true;
        // parent and root are raw pointers into this sequence, so a surviving handle would read
        // freed memory through them. SetRoot makes the child the root of its whole subtree.
        item.tween->parent = nullptr;
        SetRoot(*item.tween, item.tween.get());
    }
}

bool SequenceCore::CanBuild(const char* what) const {
    if (!started && !parent && !killed) return true;
    Debug::LogError(std::string("Sequence: cannot ") + what +
                    " once the sequence has started, is killed or "
                    "belongs to another sequence");
    return false;
}

void SequenceCore::SetRoot(Core& tween, Core* root) {
    tween.root = root;
    if (auto* seq = dynamic_cast<SequenceCore*>(&tween)) {
        for (auto& item : seq->items_) {
            if (item.tween) SetRoot(*item.tween, root);
        }
    }
}

void SequenceCore::Insert(float at, const std::shared_ptr<Core>& tween) {
    if (!CanBuild("add a tween")) return;
    if (!tween || tween.get() == this || tween->started || tween->parent || tween->killed) {
        Debug::LogError("Sequence: only a new tween that has not started and is in no other sequence can be added");
        return;
    }
    if (tween->loops < 0) {
        Debug::LogWarning("Sequence: endless loops inside a sequence run once (loop the sequence instead)");
        tween->loops = 1;
    }
    // The delay is folded into the position and then cleared, so it is not waited for twice.
    // Inserting at 2 a tween with delay 0.5 and two passes of 1 second gives at = 2.5 and a
    // duration of at least 4.5.
    at = std::max(at, 0.f) + tween->delay;
    tween->delay = tween->delayElapsed = 0;
    tween->parent = this;
    SetRoot(*tween, root);
    if (!target.Raw() && tween->target.Raw()) target = tween->target;
    items_.push_back({at, tween, {}});
    lastInsert_ = at;
    duration = std::max(duration, at + tween->FullDuration());
    Manager::Get().Adopted();
}

void SequenceCore::InsertCallback(float at, std::function<void()> fn) {
    if (!CanBuild("add a callback") || !fn) return;
    at = std::max(at, 0.f);
    // lastInsert_ stays as it was, so a Join after a callback still lines up with the last tween
    // or interval.
    items_.push_back({at, nullptr, std::move(fn)});
    duration = std::max(duration, at);
}

void SequenceCore::AppendInterval(float seconds) {
    if (!CanBuild("add an interval")) return;
    lastInsert_ = duration;
    duration += std::max(seconds, 0.f);
}

void SequenceCore::PrependInterval(float seconds) {
    if (!CanBuild("add an interval")) return;
    seconds = std::max(seconds, 0.f);
    for (auto& item : items_) item.at += seconds;
    lastInsert_ += seconds;
    duration += seconds;
}

void SequenceCore::ReadStartValues() {
    // Time order, so a forward pass runs its parts as they come; equal times keep the order they were added.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
}

// An ease that dips makes the time fall within a forward pass, which sends RenderTo into its
// backward branch.
void SequenceCore::Apply(float t) { RenderTo(duration * Evaluate(ease, t)); }

void SequenceCore::OnNewPass() {
    if (loopType != LoopType::Restart) return;
    // If at_ is already 0, RenderTo takes its forward branch and clears atStart_, hence the flag
    // is set again afterwards.
    RenderTo(0);  // rewind, latest first, so the earliest tweens leave their start values
    atStart_ = true;
}

void SequenceCore::RenderTo(float to) {
    const float from = at_;
    if (to >= from) {
        const bool includeStart = atStart_;
        atStart_ = false;
        for (auto& item : items_) {
            if (!item.tween) {
                // The span excludes `from` and includes `to`: moving from 1 to 2 calls a callback
                // at 2 but not one at 1, which the previous move called. Only a fresh start
                // includes `from`.
                if (item.at <= to && (item.at > from || (includeStart && item.at >= from))) {
                    at_ = item.at;  // a run resumed from inside the callback must not call it again
                    if (!Fire(item.callback, "sequence callback")) return;
                }
                continue;
            }
            Core& tween = *item.tween;
            const float local = to - item.at;
            if (local < 0 || tween.completed) continue;
            // At the sequence's end every tween has ended, however `to - item.at` rounds.
            const bool ended = to >= duration || local >= tween.FullDuration();
            // MoveForward counts from the start of the current pass, so finished passes are taken
            // off: with passes of 1 second, loop = 1 and local = 1.4, the target is 0.4.
            tween.MoveForward(ended ? Forever : local - static_cast<float>(tween.loop) * tween.duration);
            if (Halted()) return;
        }
    } else {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            if (!it->tween) continue;
            Core& tween = *it->tween;
            const float local = to - it->at;
            // Skips children that have shown nothing yet, that are still past their end at `to`,
            // or that are already back at their start.
            if (!tween.started || (tween.completed && local >= tween.FullDuration()) || (local <= 0 && tween.AtStart()))
                continue;
            tween.MoveBack(local);
        }
        if (to <= 0) atStart_ = true;
    }
    at_ = to;
}

void SequenceCore::NotifyDoneTree() {
    NotifyDone();
    for (auto& item : items_) {
        if (item.tween) item.tween->NotifyDoneTree();
    }
}

void SequenceCore::Release() {
    Core::Release();
    for (auto& item : items_) {
        if (!item.tween) continue;
        item.tween->killed = true;
        item.tween->parent = nullptr;
        SetRoot(*item.tween, item.tween.get());
        item.tween->Release();
    }
    // Also destroys the callbacks, and with them any handles they captured.
    items_.clear();
}

}  // namespace engine::tween::detail
