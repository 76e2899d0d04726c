#pragma once
// Internal: the kinds of value tween, by where the value lives.

#include <functional>

#include "engine/core/transform.h"
#include "engine/tween/tween_core.h"

namespace engine::tween::detail {

// A value reached through getter and setter functions; without a getter the start value is fixed.
template <class T>
class FunctionCore final : public ValueCore<T> {
public:
    std::function<T()> getter;
    std::function<void(T)> setter;

    void Release() override {
        Core::Release();
        getter = nullptr;
        setter = nullptr;
    }

protected:
    T Read() override { return getter ? getter() : this->start; }
    void Write(const T& value) override {
        if (setter) setter(value);
    }
};

// The alpha of a colour reached through getter and setter; the colour's other channels keep the values
// they had when the tween started.
class AlphaCore final : public ValueCore<float> {
public:
    std::function<Color()> getter;
    std::function<void(Color)> setter;

    void Release() override {
        Core::Release();
        getter = nullptr;
        setter = nullptr;
    }

protected:
    float Read() override {
        base_ = getter();
        return base_.a;
    }
    void Write(const float& alpha) override {
        Color c = base_;
        c.a = alpha;
        setter(c);
    }

private:
    Color base_;
};

// A property of a transform, written directly (no function call per frame). Every property fits a Vector3:
// rotation and single axes use x, rectangle properties x and y.
enum class TransformProperty {
    Position,
    LocalPosition,
    LocalX,
    LocalY,
    Scale,
    Rotation,
    LocalRotation,
    AnchoredPosition,
    SizeDelta
};

class TransformCore final : public ValueCore<Vector3> {
public:
    TransformCore(Transform* transform, TransformProperty property) : transform_(transform), property_(property) {}

protected:
    Vector3 Read() override;
    void Write(const Vector3& value) override;

private:
    Transform& Get() const {
        Transform* t = transform_.TryGet();
        if (!t) throw TargetDestroyed{};
        return *t;
    }

    Ptr<Transform> transform_;
    TransformProperty property_;
};

}  // namespace engine::tween::detail
