/*
 * Builds counters, delayed calls, colour tweens and Bezier moves on top of the engine's value and
 * delayed-call tweens. Callers' callbacks receive the running values, while the Bezier overloads
 * meet in one helper that writes the position itself. Where a component or transform is given, the
 * tween is bound to it as its target.
 */
#include "foundation/tween_extend.h"

#include <cmath>
#include <stdexcept>

#include "engine/tween/shortcuts.h"
#include "foundation/m_bezier.h"

using engine::Vector3;
namespace tw = engine::tween;

TweenExtend::Tween TweenExtend::DOCounter(int start, int end, float duration, std::function<void(int)> onValue) {
    // The tween runs on floats and rounds each value to the nearest int, halves away from zero:
    // from 0 to 10, a running value of 2.5 reports 3.
    return tw::Value(static_cast<float>(start), static_cast<float>(end), duration,
                     [onValue = std::move(onValue)](float v) { onValue(static_cast<int>(std::lround(v))); });
}

TweenExtend::Tween TweenExtend::DOCounter(float start, float end, float duration, std::function<void(float)> onValue) {
    return tw::Value(start, end, duration, std::move(onValue));
}

TweenExtend::Tween TweenExtend::DelayCall(engine::Component* target, float delay, std::function<void()> callback) {
    Tween t = tw::DelayedCall(delay, std::move(callback));
    // The binding is what lets killing the target's tweens cancel the pending callback.
    t.SetTarget(target);
    return t;
}

TweenExtend::Tween TweenExtend::Delay(engine::Component* target, float delay) {
    // The empty callback leaves a plain wait, still bound to the target.
    return DelayCall(target, delay, [] {});
}

// With no target set, killing some component's tweens does not reach this call; keep the returned
// tween to cancel it.
TweenExtend::Tween TweenExtend::DelayCall(float delay, std::function<void()> callback) {
    return tw::DelayedCall(delay, std::move(callback));
}

TweenExtend::Tween TweenExtend::Delay(float delay) {
    return DelayCall(delay, [] {});
}

TweenExtend::Tween TweenExtend::DOColor(engine::Component* target, engine::Color startValue, engine::Color endValue,
                                        float duration, std::function<void(engine::Color)> onValue) {
    // Colours go to onValue alone; the target serves for binding, and its own colour is neither
    // read nor written here.
    Tween t = tw::Value(startValue, endValue, duration, std::move(onValue));
    t.SetTarget(target);
    return t;
}

namespace {

// Tweens the curve parameter from 0 to 1 and places the transform at the matching point. With p1
// (0,0,0), p2 (1,2,0) and p3 (2,0,0), a parameter of 0.5 gives (1,1,0): p2 pulls the path but is
// not on it.
TweenExtend::Tween BezierMove(engine::Transform* self, float duration, Vector3 p1, Vector3 p2, Vector3 p3, bool local) {
    engine::Ptr<engine::Transform> handle(self);
    TweenExtend::Tween t = tw::Value(0.f, 1.f, duration, [handle, p1, p2, p3, local](float v) {
        Vector3 p = MBezier::GetPoint(v, p1, p2, p3);
        // The points are read in the parent's space when local is set, in world space otherwise.
        if (local) {
            handle->SetLocalPosition(p);
        } else {
            handle->SetPosition(p);
        }
    });
    t.SetTarget(self);
    return t;
}

// Passes the same list through, so callers can check and index in one go. It throws before a tween
// exists, and points after the third are ignored.
const std::vector<Vector3>& AtLeastThree(const std::vector<Vector3>& points) {
    if (points.size() < 3) throw std::invalid_argument("a Bezier move needs three points");
    return points;
}

}  // namespace

TweenExtend::Tween TweenExtend::DOLocalBezier(engine::Transform* self, float duration, Vector3 p1, Vector3 p2,
                                              Vector3 p3) {
    return BezierMove(self, duration, p1, p2, p3, true);
}

TweenExtend::Tween TweenExtend::DOLocalBezier(engine::Transform* self, float duration,
                                              const std::vector<Vector3>& points) {
    const auto& p = AtLeastThree(points);
    return BezierMove(self, duration, p[0], p[1], p[2], true);
}

TweenExtend::Tween TweenExtend::DOBezier(engine::Transform* self, float duration, Vector3 p1, Vector3 p2, Vector3 p3) {
    return BezierMove(self, duration, p1, p2, p3, false);
}

TweenExtend::Tween TweenExtend::DOBezier(engine::Transform* self, float duration, const std::vector<Vector3>& points) {
    const auto& p = AtLeastThree(points);
    return BezierMove(self, duration, p[0], p[1], p[2], false);
}
