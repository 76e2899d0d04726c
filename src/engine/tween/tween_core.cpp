/*
 * Moves one tween along its timeline: the delay first, then passes of `duration` seconds, showing
 * the value and firing callbacks on the way. Advance hands frame time to MoveForward, which does
 * the forward stepping; RunToEnd takes the same path with an infinite target, while MoveBack works
 * out the pass and position directly. Callbacks may kill or complete the tween, so Fire reports
 * whether it was halted and the stepping code stops when it was.
 */
#include "engine/tween/tween_core.h"

#include "engine/core/component.h"
#include "engine/core/node.h"

namespace engine::tween::detail {

const char* Core::stage = nullptr;

bool Core::Advance(float dt) {
    CheckTarget();
    if (delayElapsed < delay) {
        delayElapsed += dt;
        if (delayElapsed < delay) return false;
        // Time left over from the delay goes to the first pass: with delay 0.5, 0.4 already
        // elapsed and dt 0.3, the tween moves 0.2.
        dt = delayElapsed - delay;
        delayElapsed = delay;
    }
    return MoveForward(pos + dt);
}

bool Core::MoveForward(float to) {
    EnsureStarted();
    if (Halted()) return false;
    if (duration <= 0) {
        // An instant tween: one pass, straight to its end.
        CheckTarget();
        Apply(1);
        if (!Fire(onUpdate, "OnUpdate") || !Fire(onStepComplete, "OnStepComplete")) return false;
        Finish();
        return true;
    }
    // A long step ends each pass it crosses at its exact end: with duration 1, `to` = 2.25 draws
    // two pass ends and leaves 0.25 for the third.
    while (to >= duration) {
        pos = duration;
        Draw();
        if (Halted() || !Fire(onStepComplete, "OnStepComplete")) return false;
        if (loops >= 0 && loop + 1 >= loops) {
            Finish();
            return true;
        }
        ++loop;
        to -= duration;
        pos = 0;
        OnNewPass();
        if (Halted()) return false;
    }
    pos = to;
    Draw();
    return false;
}

void Core::Finish() {
    completed = true;
    Fire(onComplete, "OnComplete");
    if (parent) NotifyDone();  // a top-level tween tells its listeners when it is killed, right after
}

void Core::MoveBack(float elapsed) {
    if (!started) return;
    const float total = FullDuration();
    completed = elapsed >= total;
    if (duration <= 0) {
        loop = 0;
        pos = 0;
        CheckTarget();
        Apply(completed ? 1.f : 0.f);
        return;
    }
    if (elapsed <= 0) {
        loop = 0;
        pos = 0;
    } else if (completed) {
        loop = loops - 1;
        pos = duration;
    } else {
        // The min keeps a rounded-up division from naming a pass past the last. With duration 2, 3
        // loops and elapsed 5, loop is 2 and pos is 1.
        loop = std::min(static_cast<int>(elapsed / duration), loops - 1);
        pos = elapsed - static_cast<float>(loop) * duration;
    }
    Draw();
}

bool Core::RunToEnd() {
    delayElapsed = delay;
    if (loops < 0) {
        // Endless: finish on the next pass that runs forward.
        int last = loop;
        // Odd yoyo passes run backward, so stopping in one would end on the start value: from loop
        // 3, last becomes 4 and loops 5.
        if (loopType == LoopType::Yoyo && (last & 1)) ++last;
        loops = last + 1;
    }
    // Infinity stays infinite as passes are subtracted, so only the finite loop count set above
    // ends the run.
    return MoveForward(Forever);
}

void Core::PrepareValues() {
    CheckTarget();
    ReadStartValues();
    valuesReady = true;
}

void Core::EnsureStarted() {
    if (started) return;
    CheckTarget();
    if (!valuesReady) PrepareValues();
    started = true;
    Fire(onStart, "OnStart");
}

void Core::Draw() {
    CheckTarget();
    Apply(Progress());
    Fire(onUpdate, "OnUpdate");
}

float Core::Progress() const {
    // MoveForward and MoveBack handle a duration of zero or less before they draw, so this divides
    // by a positive length.
    float t = pos / duration;
    return loopType == LoopType::Yoyo && (loop & 1) ? 1 - t : t;
}

bool Core::Fire(const std::function<void()>& fn, const char* name) {
    if (Halted()) return false;
    if (!fn) return true;
    // Restored afterwards because a callback may itself run another tween's callbacks.
    const char* outer = stage;
    stage = name;
    fn();
    stage = outer;
    return !Halted();
}

void Core::Release() {
    onStart = onUpdate = onComplete = onKill = onStepComplete = nullptr;
    whenDone.clear();
}

std::string Core::Describe(const char* what) const {
    std::string text = "tween ";
    text += what ? what : "value";
    std::string details;
    if (hasTextId) details += "id \"" + textId + "\"";
    if (Object* t = target.TryGet()) {
        if (!details.empty()) details += ", ";
        details += "target ";
        if (auto* c = dynamic_cast<Component*>(t)) {
            details += c->Describe();
        } else if (auto* n = dynamic_cast<Node*>(t)) {
            details += "Node at " + n->Path();
        } else {
            details += t->TypeName();
        }
    }
    if (!details.empty()) text += " (" + details + ")";
    return text;
}

}  // namespace engine::tween::detail
