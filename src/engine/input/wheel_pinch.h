#pragma once
// WheelPinch: turns mouse-wheel notches into a two-finger pinch centred on the cursor, so a desktop player can
// zoom whatever reads pinches. The first notch puts two simulated fingers down, kStartDistance apart on a
// horizontal line through the cursor; each notch away from the user spreads them by kNotchFactor (zoom in),
// each notch towards the user brings them closer (zoom out), and they follow the cursor. When the wheel has
// rested for kReleaseDelay seconds the fingers lift, one a frame after the other, so the pinch ends the way
// a hand ends it. A wheel turned while the left button is held is ignored: that finger is the mouse's.

#include <functional>

#include "engine/core/math.h"

namespace engine::input {

class WheelPinch {
public:
    static constexpr float kStartDistance = 200;  // pixels
    static constexpr float kNotchFactor = 1.1f;
    static constexpr float kMinDistance = 8;
    static constexpr double kReleaseDelay = 0.25;  // seconds of unscaled time

    enum class Action { Down, Move, Up };
    using Emit = std::function<void(Action, int pointerId, Vector2 screen)>;

    explicit WheelPinch(Emit emit) : emit_(std::move(emit)) {}

    void OnWheel(Vector2 cursor, float notches, double now);
    // Lifts the fingers once the wheel has rested; call once a frame.
    void Update(double now);
    // Lifts both fingers at once (the left button went down, or the input was reset).
    void Release();
    // Forgets the fingers without lifting them (the input state was cleared).
    void Forget() { stage_ = Stage::Idle; }
    bool Active() const { return stage_ != Stage::Idle; }
    float Distance() const { return distance_; }

private:
    enum class Stage { Idle, Pinching, Lifting };
    void Place(Action action);

    Emit emit_;
    Stage stage_ = Stage::Idle;
    Vector2 centre_;
    float distance_ = kStartDistance;
    double lastWheel_ = 0;
};

}  // namespace engine::input
