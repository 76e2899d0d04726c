#pragma once
// Internal: the state and timeline of one tween or sequence. Only the tween library includes this.
//
// A tween's run is `loops` passes of `duration` seconds after `delay`. `loop` counts the finished passes and
// `pos` is the time into the current one; a yoyo tween runs its odd passes backward. Forward moves fire the
// callbacks they pass; the backward moves of a sequence rewinding its tweens fire none.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine::tween::detail {

// Thrown when a tween finds its target destroyed; the manager kills the tween without logging.
struct TargetDestroyed {};

inline constexpr float Forever = std::numeric_limits<float>::infinity();

class Core {
public:
    explicit Core(Ease defaultEase) : ease(defaultEase) {}
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;
    virtual ~Core() = default;

    // ---- settings ----
    Ease ease;
    float delay = 0;
    float duration = 0;
    int loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool from = false;  // runs from the given value to the current one
    bool unscaled = false;
    bool playing = true;

    Ptr<Object> target;
    std::string textId;
    bool hasTextId = false;
    const void* objectId = nullptr;

    std::function<void()> onStart, onUpdate, onComplete, onKill, onStepComplete;
    // Internal listeners of the end (completed or killed), such as AsTask.
    std::vector<std::function<void()>> whenDone;

    // ---- state ----
    int64_t firstFrame = 0;  // the frame it first advances in
    float delayElapsed = 0;
    int loop = 0;
    float pos = 0;
    bool valuesReady = false;  // start and end values are known
    bool started = false;      // OnStart ran
    bool completed = false;
    bool killed = false;
    bool busy = false;               // a top-level tween being advanced or completed
    bool completeRequested = false;  // Complete() arrived while busy
    Core* parent = nullptr;          // the sequence it belongs to
    Core* root = this;               // the top-level tween it runs under

    // Stops the current move: the tween it runs under was killed or asked to complete.
    bool Halted() const { return root->killed || root->completeRequested; }
    // The length of all passes (nested tweens always have finite loops).
    float FullDuration() const { return duration * static_cast<float>(loops < 0 ? 1 : loops); }
    bool IsKey(const void* key) const { return key && (objectId == key || KeyOfTarget() == key); }
    const void* KeyOfTarget() const { return static_cast<const void*>(target.Raw()); }

    // A top-level tween's frame: the delay, then forward by `dt`. True when it completed.
    bool Advance(float dt);
    // Forward to `target` seconds into the current pass (beyond its end into the next ones). True when it
    // completed, which fires OnComplete.
    bool MoveForward(float target);
    // A nested tween put back to `elapsed` seconds into its run, without callbacks.
    void MoveBack(float elapsed);
    // Forward to the end (for endless loops the end of the next forward pass). True when it completed.
    bool RunToEnd();
    // Reads the start and end values now (From, which shows its start value at once).
    void PrepareValues();
    bool AtStart() const { return loop == 0 && pos == 0 && !completed; }
    // Value tweens can run From; sequences cannot.
    virtual bool SupportsFrom() const { return false; }
    void ShowStart() {
        CheckTarget();
        Apply(0);
    }

    // Tells the AsTask listeners, once.
    void NotifyDone() {
        auto done = std::move(whenDone);
        whenDone.clear();
        for (auto& fn : done) fn();
    }
    // The same for the tweens inside, when a sequence is killed.
    virtual void NotifyDoneTree() { NotifyDone(); }
    // Drops callbacks and values once the tween is dead, breaking cycles through captured handles.
    virtual void Release();
    // Log context: "tween OnComplete (id "x", target Transform at Root/Node)".
    std::string Describe(const char* stage) const;

    // The callback running now, named in failure logs (null for getters and setters).
    static const char* stage;

protected:
    virtual void ReadStartValues() {}
    // Shows the tween at linear progress t of the current pass (0..1, direction already applied).
    virtual void Apply(float t) = 0;
    // A restart loop begins another pass.
    virtual void OnNewPass() {}

    void EnsureStarted();
    void Draw();
    void Finish();
    // Runs a callback unless the tween was halted; false when it is halted afterwards.
    bool Fire(const std::function<void()>& fn, const char* name);
    void CheckTarget() const {
        if (target.Raw() && target.IsNull()) throw TargetDestroyed{};
    }
    float Progress() const;
};

// A tween of one value of type T between a start and an end.
template <class T>
class ValueCore : public Core {
public:
    ValueCore() : Core(Ease::OutQuad) {}

    T given{};  // the end value asked for (relative: the change)
    T start{}, end{};

    bool SupportsFrom() const override { return true; }

protected:
    // The current value: the target's, or the fixed start of a plain value tween.
    virtual T Read() = 0;
    virtual void Write(const T& value) = 0;

    void ReadStartValues() override {
        T current = Read();
        T other = relative ? Add(current, given) : given;
        start = from ? other : current;
        end = from ? current : other;
    }
    void Apply(float t) override { Write(Lerp(start, end, Evaluate(ease, t))); }

    static float Add(float a, float b) { return a + b; }
    static Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
    static Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
    static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

    // Exact at e = 1, so a finished tween lands on its end value.
    static float Lerp(float a, float b, float e) { return e == 1 ? b : a + (b - a) * e; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float e) { return {Lerp(a.x, b.x, e), Lerp(a.y, b.y, e)}; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float e) {
        return {Lerp(a.x, b.x, e), Lerp(a.y, b.y, e), Lerp(a.z, b.z, e)};
    }
    static Color Lerp(Color a, Color b, float e) {
        return {Lerp(a.r, b.r, e), Lerp(a.g, b.g, e), Lerp(a.b, b.b, e), Lerp(a.a, b.a, e)};
    }
};

}  // namespace engine::tween::detail
