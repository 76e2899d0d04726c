/*
 * Runs a small state machine that emits simulated finger events through emit_. OnWheel moves it
 * from Idle to Pinching, and Update takes it through Lifting back to Idle, comparing its time with
 * that of the last notch.
 */
#include "engine/input/wheel_pinch.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"

namespace engine::input {

void WheelPinch::Place(Action action) {
    const Vector2 half{distance_ * 0.5f, 0};
    emit_(action, kWheelPinchPointerIds[0], centre_ - half);
    emit_(action, kWheelPinchPointerIds[1], centre_ + half);
}

void WheelPinch::OnWheel(Vector2 cursor, float notches, double now) {
    if (notches == 0 || !std::isfinite(notches)) return;
    if (stage_ == Stage::Lifting) {
        // The second finger is still down for one frame; start afresh once it is up.
        return;
    }
    centre_ = cursor;
    lastWheel_ = now;
    if (stage_ == Stage::Idle) {
        distance_ = kStartDistance;
        // The fingers land at the starting distance before the notch counts, so the Move below
        // shows a change: 200 to 220 for one notch.
        Place(Action::Down);
        stage_ = Stage::Pinching;
    }
    // Two notches from 200 give 242; the lower limit keeps the fingers from meeting.
    distance_ = std::max(kMinDistance, distance_ * std::pow(kNotchFactor, notches));
    Place(Action::Move);
}

void WheelPinch::Update(double now) {
    if (stage_ == Stage::Lifting) {
        emit_(Action::Up, kWheelPinchPointerIds[0], centre_ - Vector2{distance_ * 0.5f, 0});
        stage_ = Stage::Idle;
    } else if (stage_ == Stage::Pinching && now - lastWheel_ >= kReleaseDelay) {
        emit_(Action::Up, kWheelPinchPointerIds[1], centre_ + Vector2{distance_ * 0.5f, 0});
        stage_ = Stage::Lifting;
    }
}

void WheelPinch::Release() {
    // In Lifting the second finger is already up, so only the first is lifted.
    if (stage_ == Stage::Pinching) emit_(Action::Up, kWheelPinchPointerIds[1], centre_ + Vector2{distance_ * 0.5f, 0});
    if (stage_ != Stage::Idle) emit_(Action::Up, kWheelPinchPointerIds[0], centre_ - Vector2{distance_ * 0.5f, 0});
    stage_ = Stage::Idle;
}

}  // namespace engine::input
