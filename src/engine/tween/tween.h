#pragma once
// Tweens and sequences, driven by the frame loop (phase 5, after the waiting task continuations).
//
//   auto t = engine::tween::DoMove(transform, {10, 0, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete(fn);
//
// - A handle is a small shared reference to the tween's state; copies name the same tween. A default handle
//   names none.
// - Every tween is created playing. It starts advancing the frame after it is created; its start value is
//   read when it first advances, after its delay. Time is scaled unless SetUpdate(true).
// - A finished tween is killed: OnComplete, then OnKill. Kill() without completing fires only OnKill.
// - A tween whose target object is destroyed is killed quietly (its setter is not called again; OnKill runs).
// - Callbacks, getters and setters run inside a catch that logs; a failure kills only the tween it belongs to
//   (for a tween inside a sequence, the whole sequence).
// - Ids and targets name tweens for Kill/Complete. A shortcut's target is the object it animates; a sequence
//   without a target of its own takes the target of the first tween put into it.
// - A tween put into a sequence belongs to it: it no longer runs, is killed or found by id on its own, and its
//   delay becomes a gap before it in the sequence. Sequences are built in the frame they are created in.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/task/task.h"
#include "engine/tween/ease.h"

namespace engine::tween {

enum class LoopType {
    Restart,  // every pass runs from the start to the end
    Yoyo,     // passes alternate forward and backward
};

namespace detail {
class Core;

// The identity under which an object names tweens, as a target or an id.
template <class T>
const void* KeyOf(const T* object) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return static_cast<const void*>(static_cast<const Object*>(object));
    } else {
        return static_cast<const void*>(object);
    }
}

template <class T>
concept NotText = !std::is_same_v<std::remove_cv_t<T>, char>;
}  // namespace detail

class TweenHandle {
public:
    TweenHandle() = default;

    // Not yet killed (a finished tween is killed).
    bool IsActive() const;
    // Active, not paused and not finished.
    bool IsPlaying() const;
    // The length of one pass in seconds, without delay and loops.
    float Duration() const;
    int CompletedLoops() const;

    // Ends the tween; with `complete` it first jumps to its end value and fires OnComplete. OnKill always.
    void Kill(bool complete = false);
    // Jumps to the end and fires OnComplete (for endless loops: the end of the forward pass), then kills.
    void Complete();

    // Completes when the tween completes or is killed (at once for a handle that names no live tween; a tween
    // inside a sequence completes on its own end or its sequence's kill). Engine::Reset cancels it.
    Task<> AsTask() const;

    bool IsNull() const { return core_ == nullptr; }
    bool operator==(const TweenHandle& other) const { return core_ == other.core_; }

    const std::shared_ptr<detail::Core>& State() const { return core_; }

protected:
    explicit TweenHandle(std::shared_ptr<detail::Core> core) : core_(std::move(core)) {}

    void ApplyEase(Ease ease);
    void ApplyDelay(float seconds);
    void ApplyLoops(int loops, LoopType type);
    void ApplyRelative(bool relative);
    void ApplyTextId(std::string_view id);
    void ApplyObjectId(const void* key);
    void ApplyTarget(Object* target);
    void ApplyUnscaled(bool unscaled);
    void ApplyPlaying(bool playing);
    enum class Callback { Start, Update, Complete, Kill, StepComplete };
    void ApplyCallback(Callback which, std::function<void()> fn);

    std::shared_ptr<detail::Core> core_;
};

// The fluent settings, returning the handle's own type so chains keep it.
template <class Self>
class TweenApi : public TweenHandle {
public:
    using TweenHandle::TweenHandle;

    // The default is OutQuad for tweens and Linear for sequences (whose ease warps their whole timeline).
    Self& SetEase(Ease ease) {
        ApplyEase(ease);
        return Me();
    }
    // Seconds to wait before the first advance; set it before the tween starts.
    Self& SetDelay(float seconds) {
        ApplyDelay(seconds);
        return Me();
    }
    // `loops` passes (-1 for ever); 0 counts as 1.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        ApplyLoops(loops, type);
        return Me();
    }
    // The end value is the start value plus the one given.
    Self& SetRelative(bool relative = true) {
        ApplyRelative(relative);
        return Me();
    }
    Self& SetId(std::string_view id) {
        ApplyTextId(id);
        return Me();
    }
    template <detail::NotText T>
    Self& SetId(const T* object) {
        ApplyObjectId(detail::KeyOf(object));
        return Me();
    }
    // The object the tween belongs to: Kill(target) finds it, and its destruction kills the tween quietly.
    Self& SetTarget(Object* target) {
        ApplyTarget(target);
        return Me();
    }
    // With true, the tween runs on unscaled time (it keeps going while the time scale is 0).
    Self& SetUpdate(bool unscaled) {
        ApplyUnscaled(unscaled);
        return Me();
    }

    Self& OnStart(std::function<void()> fn) { return On(Callback::Start, std::move(fn)); }
    Self& OnUpdate(std::function<void()> fn) { return On(Callback::Update, std::move(fn)); }
    Self& OnComplete(std::function<void()> fn) { return On(Callback::Complete, std::move(fn)); }
    Self& OnKill(std::function<void()> fn) { return On(Callback::Kill, std::move(fn)); }
    Self& OnStepComplete(std::function<void()> fn) { return On(Callback::StepComplete, std::move(fn)); }

    Self& Pause() {
        ApplyPlaying(false);
        return Me();
    }
    Self& Play() {
        ApplyPlaying(true);
        return Me();
    }

private:
    Self& Me() { return static_cast<Self&>(*this); }
    Self& On(Callback which, std::function<void()> fn) {
        ApplyCallback(which, std::move(fn));
        return Me();
    }
};

class Tween : public TweenApi<Tween> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::Core> core) : TweenApi(std::move(core)) {}

    // Swaps the ends: the tween runs from the given value (start + given when relative; set SetRelative
    // first) to the current one, and shows the given value at once.
    Tween& From();
};

class TweenSequence : public TweenApi<TweenSequence> {
public:
    TweenSequence() = default;
    explicit TweenSequence(std::shared_ptr<detail::Core> core) : TweenApi(std::move(core)) {}

    // At the current end of the sequence.
    TweenSequence& Append(const TweenHandle& tween);
    // At the start of the tween or interval added last.
    TweenSequence& Join(const TweenHandle& tween);
    // At `seconds` from the start.
    TweenSequence& Insert(float seconds, const TweenHandle& tween);
    TweenSequence& AppendInterval(float seconds);
    // Moves everything in the sequence `seconds` later.
    TweenSequence& PrependInterval(float seconds);
    // Called when the sequence passes the point going forward (each pass of a restart loop).
    TweenSequence& AppendCallback(std::function<void()> fn);
    TweenSequence& InsertCallback(float seconds, std::function<void()> fn);
};

// A new, empty sequence, playing.
TweenSequence Sequence();

// Kill the tweens whose target or id is the given object, or whose id is the text. They return how many.
int Kill(std::string_view id, bool complete = false);
int KillByKey(const void* key, bool complete);
template <detail::NotText T>
int Kill(const T* targetOrId, bool complete = false) {
    return KillByKey(detail::KeyOf(targetOrId), complete);
}
template <class T>
int Kill(const Ptr<T>& targetOrId, bool complete = false) {
    return KillByKey(detail::KeyOf(targetOrId.Raw()), complete);
}
// Kill with complete.
inline int Complete(std::string_view id) { return Kill(id, true); }
template <detail::NotText T>
int Complete(const T* targetOrId) {
    return KillByKey(detail::KeyOf(targetOrId), true);
}
int KillAll(bool complete = false);

bool IsTweening(std::string_view id);
bool IsTweeningKey(const void* key);
template <detail::NotText T>
bool IsTweening(const T* targetOrId) {
    return IsTweeningKey(detail::KeyOf(targetOrId));
}

// Live top-level tweens and sequences.
int ActiveCount();

}  // namespace engine::tween
