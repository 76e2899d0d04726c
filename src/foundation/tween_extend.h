#pragma once
// Tweening shortcuts: counters, delayed calls, colour values and Bezier moves. Every tween starts playing.
// The shortcuts that drive labels and graphics come with the UI layer.

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "foundation/tween_extend_ui.h"

class TweenExtend : public TweenExtendUI {
public:
    using Tween = engine::tween::Tween;
    using TweenExtendUI::DOCounter;  // the label counters, beside the ones below

    // Counts from start to end over the duration; the action receives each value (ints rounded).
    static Tween DOCounter(int start, int end, float duration, std::function<void(int)> onValue);
    static Tween DOCounter(float start, float end, float duration, std::function<void(float)> onValue);

    // A zero-length tween that waits `delay` seconds, then calls back. Bound to the target, so killing the
    // target's tweens (or DestroySelf) cancels it.
    static Tween DelayCall(engine::Component* target, float delay, std::function<void()> callback);
    static Tween Delay(engine::Component* target, float delay);
    static Tween DelayCall(float delay, std::function<void()> callback);
    static Tween Delay(float delay);

    static Tween DOColor(engine::Component* target, engine::Color startValue, engine::Color endValue, float duration,
                         std::function<void(engine::Color)> onValue);

    // Moves along the quadratic Bezier curve p1, p2, p3 as t goes from 0 to 1.
    static Tween DOLocalBezier(engine::Transform* self, float duration, engine::Vector3 p1, engine::Vector3 p2,
                               engine::Vector3 p3);
    // The first three points of `points` (which must hold at least three; std::invalid_argument otherwise).
    static Tween DOLocalBezier(engine::Transform* self, float duration, const std::vector<engine::Vector3>& points);
    static Tween DOBezier(engine::Transform* self, float duration, engine::Vector3 p1, engine::Vector3 p2,
                          engine::Vector3 p3);
    static Tween DOBezier(engine::Transform* self, float duration, const std::vector<engine::Vector3>& points);
};
