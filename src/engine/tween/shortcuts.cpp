/*
 * Turns a call such as DoMove into a running tween: a helper builds the core that fits the value
 * and fills in its end value, and Start hands it to the manager. The manager advances it from the
 * next frame, so settings chained onto the returned handle in the same frame are in place before
 * the first step.
 */
#include "engine/tween/shortcuts.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/tween/manager.h"
#include "engine/tween/tweeners.h"

namespace engine::tween {

using detail::Manager;
using detail::TransformProperty;

namespace {

// A negative duration becomes 0. Add gets a copy of the pointer, so the tween keeps running when
// the caller drops the returned handle.
template <class C>
Tween Start(std::shared_ptr<C> core, float duration) {
    core->duration = std::max(duration, 0.f);
    Manager::Get().Add(core);
    return Tween(std::move(core));
}

Tween OnTransform(const char* name, Transform* transform, TransformProperty property, Vector3 to, float duration) {
    if (!transform) {
        // A missing transform yields an empty handle, whose chained settings do nothing, so the
        // caller's chain needs no check. A null RectTransform arrives here as a null Transform and
        // is caught too.
        Debug::LogError(std::string(name) + ": the transform is missing");
        return {};
    }
    auto core = std::make_shared<detail::TransformCore>(transform, property);
    core->given = to;
    core->target = Ptr<Object>(transform);
    return Start(std::move(core), duration);
}

// Stores the getter without calling it; the start value is read later, when the tween first
// advances or From shows it.
template <class T>
Tween Function(std::function<T()> getter, std::function<void(T)> setter, T to, float duration) {
    auto core = std::make_shared<detail::FunctionCore<T>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->given = to;
    return Start(std::move(core), duration);
}

// The start value is filled in here and the getter stays empty, the opposite of Function.
template <class T>
Tween Fixed(T from, T to, float duration, std::function<void(T)> onValue) {
    auto core = std::make_shared<detail::FunctionCore<T>>();
    core->start = from;
    core->setter = std::move(onValue);
    core->given = to;
    return Start(std::move(core), duration);
}

}  // namespace

Tween DoMove(Transform* t, Vector3 to, float d) { return OnTransform("DoMove", t, TransformProperty::Position, to, d); }
Tween DoLocalMove(Transform* t, Vector3 to, float d) {
    return OnTransform("DoLocalMove", t, TransformProperty::LocalPosition, to, d);
}
Tween DoLocalMoveX(Transform* t, float x, float d) {
    return OnTransform("DoLocalMoveX", t, TransformProperty::LocalX, {x, 0, 0}, d);
}
Tween DoLocalMoveY(Transform* t, float y, float d) {
    return OnTransform("DoLocalMoveY", t, TransformProperty::LocalY, {0, y, 0}, d);
}
Tween DoScale(Transform* t, Vector3 to, float d) { return OnTransform("DoScale", t, TransformProperty::Scale, to, d); }
Tween DoScale(Transform* t, float to, float d) {
    return OnTransform("DoScale", t, TransformProperty::Scale, {to, to, to}, d);
}
Tween DoRotate(Transform* t, float degrees, float d) {
    return OnTransform("DoRotate", t, TransformProperty::Rotation, {degrees, 0, 0}, d);
}
Tween DoLocalRotate(Transform* t, float degrees, float d) {
    return OnTransform("DoLocalRotate", t, TransformProperty::LocalRotation, {degrees, 0, 0}, d);
}
Tween DoAnchorPos(RectTransform* r, Vector2 to, float d) {
    return OnTransform("DoAnchorPos", r, TransformProperty::AnchoredPosition, to, d);
}
Tween DoSizeDelta(RectTransform* r, Vector2 to, float d) {
    return OnTransform("DoSizeDelta", r, TransformProperty::SizeDelta, to, d);
}

// A template cannot deduce T from a lambda, so there is one overload per value type; the lambda
// converts to std::function, from which Function deduces T.
Tween To(std::function<float()> g, std::function<void(float)> s, float to, float d) {
    return Function(std::move(g), std::move(s), to, d);
}
Tween To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 to, float d) {
    return Function(std::move(g), std::move(s), to, d);
}
Tween To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 to, float d) {
    return Function(std::move(g), std::move(s), to, d);
}
Tween To(std::function<Color()> g, std::function<void(Color)> s, Color to, float d) {
    return Function(std::move(g), std::move(s), to, d);
}

Tween Value(float from, float to, float d, std::function<void(float)> f) { return Fixed(from, to, d, std::move(f)); }
Tween Value(Vector2 from, Vector2 to, float d, std::function<void(Vector2)> f) {
    return Fixed(from, to, d, std::move(f));
}
Tween Value(Vector3 from, Vector3 to, float d, std::function<void(Vector3)> f) {
    return Fixed(from, to, d, std::move(f));
}
Tween Value(Color from, Color to, float d, std::function<void(Color)> f) { return Fixed(from, to, d, std::move(f)); }

Tween DoColor(Object* target, std::function<Color()> g, std::function<void(Color)> s, Color to, float d) {
    return To(std::move(g), std::move(s), to, d).SetTarget(target);
}

// The end value is a single float although getter and setter carry whole colours, so this needs
// AlphaCore instead of To.
Tween DoAlpha(Object* target, std::function<Color()> g, std::function<void(Color)> s, float to, float d) {
    auto core = std::make_shared<detail::AlphaCore>();
    core->getter = std::move(g);
    core->setter = std::move(s);
    core->given = to;
    return Start(std::move(core), d).SetTarget(target);
}

Tween DoAlpha(Object* target, std::function<float()> g, std::function<void(float)> s, float to, float d) {
    return To(std::move(g), std::move(s), to, d).SetTarget(target);
}

// An end of 1.5 becomes 1 and -0.2 becomes 0; values on the way are not clamped here.
Tween DoFillAmount(Object* target, std::function<float()> g, std::function<void(float)> s, float to, float d) {
    return To(std::move(g), std::move(s), std::clamp(to, 0.f, 1.f), d).SetTarget(target);
}

// fn takes the onComplete slot, so a later OnComplete on the returned handle replaces it, and a
// Kill without completing drops it uncalled. In a sequence the delay becomes part of the position:
// appended at 2 with a delay of 0.5, it is called at 2.5.
Tween DelayedCall(float delay, std::function<void()> fn) {
    auto core = std::make_shared<detail::FunctionCore<float>>();
    core->delay = std::max(delay, 0.f);
    core->onComplete = std::move(fn);
    return Start(std::move(core), 0);
}

}  // namespace engine::tween
