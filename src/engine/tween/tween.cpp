/*
 * Implements the public handles as thin layers over a shared Core. Settings are written straight
 * into that state, while ending, finding and registering tweens goes through the Manager, and
 * sequence building is passed to SequenceCore. Settings and building calls on a handle without
 * state do nothing. Once a tween has a parent, its length and its killing belong to the sequence,
 * and its live and playing state is read from the root.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/task/completion_source.h"
#include "engine/tween/manager.h"
#include "engine/tween/sequence_core.h"

namespace engine::tween {

using detail::Core;
using detail::Manager;

namespace {

// Settings that change a tween's length must come before it joins a sequence, which has measured it.
bool CanRetime(const Core& core, const char* what) {
    if (!core.parent) return true;
    Debug::LogWarning(std::string("Tween: ") + what + " has no effect on a tween inside a sequence");
    return false;
}

}  // namespace

// The root decides: a nested tween counts as dead once its top-level sequence is killed, and stays
// active after its own end while that sequence lives.
bool TweenHandle::IsActive() const { return core_ && !core_->root->killed; }

// Pausing a nested tween through its own handle sets only its own flag, which is not looked at
// here; the root's flag counts.
bool TweenHandle::IsPlaying() const { return IsActive() && core_->root->playing && !core_->completed; }

float TweenHandle::Duration() const { return core_ ? core_->duration : 0; }

// The final pass is counted through `completed`: a finished tween with loop at 2 reports 3.
int TweenHandle::CompletedLoops() const { return core_ ? core_->loop + (core_->completed ? 1 : 0) : 0; }

void TweenHandle::Kill(bool complete) {
    if (!core_ || core_->killed) return;
    if (core_->parent) {
        Debug::LogWarning("Tween: a tween inside a sequence is killed with its sequence");
        return;
    }
    if (complete) {
        Manager::Get().Complete(*core_);
    } else {
        Manager::Get().KillNow(*core_);
    }
}

void TweenHandle::Complete() { Kill(true); }

Task<> TweenHandle::AsTask() const {
    TaskCompletionSource<> source;
    if (IsActive() && !core_->completed) {
        // The listener holds its own copy of the source, which keeps the task completable after
        // this call returns. TrySetResult tolerates a task that was already ended, for instance by
        // cancellation.
        core_->whenDone.push_back([source]() mutable { source.TrySetResult(); });
    } else {
        source.SetResult();
    }
    return source.Task();
}

void TweenHandle::ApplyEase(Ease ease) {
    if (core_) core_->ease = ease;
}

void TweenHandle::ApplyDelay(float seconds) {
    if (core_ && CanRetime(*core_, "SetDelay")) core_->delay = std::max(seconds, 0.f);
}

void TweenHandle::ApplyLoops(int loops, LoopType type) {
    if (!core_ || !CanRetime(*core_, "SetLoops")) return;
    // Any negative count becomes -1, the one value for endless, and 0 becomes 1: -5 gives -1, 3
    // stays 3.
    core_->loops = loops < 0 ? -1 : std::max(loops, 1);
    core_->loopType = type;
}

void TweenHandle::ApplyRelative(bool relative) {
    if (core_) core_->relative = relative;
}

void TweenHandle::ApplyTextId(std::string_view id) {
    if (!core_) return;
    core_->textId = std::string(id);
    // A separate flag, so a search by text cannot match a tween that was never given a text id.
    core_->hasTextId = true;
}

void TweenHandle::ApplyObjectId(const void* key) {
    if (core_) core_->objectId = key;
}

void TweenHandle::ApplyTarget(Object* target) {
    // Ptr can still give the raw address after the object is destroyed, which lets CheckTarget
    // tell a lost target from none.
    if (core_) core_->target = Ptr<Object>(target);
}

void TweenHandle::ApplyUnscaled(bool unscaled) {
    if (core_) core_->unscaled = unscaled;
}

void TweenHandle::ApplyPlaying(bool playing) {
    if (core_) core_->playing = playing;
}

void TweenHandle::ApplyCallback(Callback which, std::function<void()> fn) {
    if (!core_) return;
    switch (which) {
        case Callback::Start:
            core_->onStart = std::move(fn);
            break;
        case Callback::Update:
            core_->onUpdate = std::move(fn);
            break;
        case Callback::Complete:
            core_->onComplete = std::move(fn);
            break;
        case Callback::Kill:
            core_->onKill = std::move(fn);
            break;
        case Callback::StepComplete:
            core_->onStepComplete = std::move(fn);
            break;
    }
}

Tween& Tween::From() {
    // After the start the ends are already in use, so swapping them is no longer possible and the
    // call is ignored.
    if (!core_ || core_->started || core_->killed) return *this;
    if (!core_->SupportsFrom()) return *this;
    // Must be set before PrepareValues, because ReadStartValues picks the ends by it. With a
    // current value of 5 and a given value of 2, the tween runs from 2 to 5, or from 7 to 5 when
    // relative.
    core_->from = true;
    // Shows the start value now, as a failing getter or setter ends the tween.
    Core& root = *core_->root;
    // Guards the root rather than this tween, since a failure in a nested tween has to end the
    // whole sequence.
    Manager::Get().Guard(root, [&] {
        core_->PrepareValues();
        core_->ShowStart();
    });
    return *this;
}

namespace {
detail::SequenceCore* SequenceOf(const std::shared_ptr<Core>& core) {
    // The cast is unchecked, so a TweenSequence must hold a SequenceCore, as Sequence() creates. A
    // null core stays null, which the callers test.
    return static_cast<detail::SequenceCore*>(core.get());
}
}  // namespace

TweenSequence& TweenSequence::Append(const TweenHandle& tween) {
    // Insert adds the tween's delay to this time: with the end at 3 and a delay of 0.5, the tween
    // starts at 3.5.
    if (auto* s = SequenceOf(core_)) s->Insert(s->End(), tween.State());
    return *this;
}

TweenSequence& TweenSequence::Join(const TweenHandle& tween) {
    // LastInsert already includes the delay of the tween added before. If that one was appended at
    // 0 with a delay of 1, the joined tween starts at 1 plus its own delay.
    if (auto* s = SequenceOf(core_)) s->Insert(s->LastInsert(), tween.State());
    return *this;
}

TweenSequence& TweenSequence::Insert(float seconds, const TweenHandle& tween) {
    if (auto* s = SequenceOf(core_)) s->Insert(seconds, tween.State());
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (auto* s = SequenceOf(core_)) s->AppendInterval(seconds);
    return *this;
}

TweenSequence& TweenSequence::PrependInterval(float seconds) {
    if (auto* s = SequenceOf(core_)) s->PrependInterval(seconds);
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> fn) {
    if (auto* s = SequenceOf(core_)) s->InsertCallback(s->End(), std::move(fn));
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float seconds, std::function<void()> fn) {
    if (auto* s = SequenceOf(core_)) s->InsertCallback(seconds, std::move(fn));
    return *this;
}

TweenSequence Sequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    // The manager gets the core before the handle takes over this reference by move, after which
    // `core` is empty.
    Manager::Get().Add(core);
    return TweenSequence(std::move(core));
}

int Kill(std::string_view id, bool complete) {
    return Manager::Get().KillWhere([id](const Core& t) { return t.hasTextId && t.textId == id; }, complete);
}

int KillByKey(const void* key, bool complete) {
    // A null key names no tween, so a null pointer passed to Kill ends nothing.
    if (!key) return 0;
    // IsKey matches either the object id or the target, so one call ends tweens tied to the object
    // in either way.
    return Manager::Get().KillWhere([key](const Core& t) { return t.IsKey(key); }, complete);
}

int KillAll(bool complete) {
    return Manager::Get().KillWhere([](const Core&) { return true; }, complete);
}

bool IsTweening(std::string_view id) {
    return Manager::Get().Any([id](const Core& t) { return t.hasTextId && t.textId == id; });
}

bool IsTweeningKey(const void* key) {
    return key && Manager::Get().Any([key](const Core& t) { return t.IsKey(key); });
}

int ActiveCount() { return Manager::Get().Count(); }

}  // namespace engine::tween
