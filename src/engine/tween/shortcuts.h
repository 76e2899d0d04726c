#pragma once
// Shortcuts that make a playing tween of one value. A transform shortcut's target is the transform, so
// Kill(transform) ends it and destroying the node ends it quietly.

#include <functional>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace engine::tween {

// ---- transforms ----
Tween DoMove(Transform* transform, Vector3 to, float duration);  // world position
Tween DoLocalMove(Transform* transform, Vector3 to, float duration);
Tween DoLocalMoveX(Transform* transform, float x, float duration);
Tween DoLocalMoveY(Transform* transform, float y, float duration);
Tween DoScale(Transform* transform, Vector3 to, float duration);  // local scale
Tween DoScale(Transform* transform, float to, float duration);    // (to, to, to)
// Degrees about the screen axis, counter-clockwise, interpolated as numbers (-16 to 16 turns through 0).
Tween DoRotate(Transform* transform, float degrees, float duration);  // world rotation
Tween DoLocalRotate(Transform* transform, float degrees, float duration);
Tween DoAnchorPos(RectTransform* rect, Vector2 to, float duration);
Tween DoSizeDelta(RectTransform* rect, Vector2 to, float duration);

// ---- values through a getter and a setter (the getter gives the start value) ----
Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to, float duration);
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);

// ---- values from a fixed start, each passed to `onValue` ----
Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
Tween Value(Vector2 from, Vector2 to, float duration, std::function<void(Vector2)> onValue);
Tween Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> onValue);
Tween Value(Color from, Color to, float duration, std::function<void(Color)> onValue);

// ---- building blocks of component shortcuts: the target is `target` ----
Tween DoColor(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, Color to,
              float duration);
// Only the alpha of a colour; the other channels keep the values they had at the start.
Tween DoAlpha(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, float to,
              float duration);
// An alpha that is a number of its own (a canvas group's).
Tween DoAlpha(Object* target, std::function<float()> getter, std::function<void(float)> setter, float to,
              float duration);
// A fill amount; the end is kept within 0..1.
Tween DoFillAmount(Object* target, std::function<float()> getter, std::function<void(float)> setter, float to,
                   float duration);

// A zero-length tween that completes after `delay` seconds and calls `fn` (which may be empty).
Tween DelayedCall(float delay, std::function<void()> fn);

}  // namespace engine::tween
