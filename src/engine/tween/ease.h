#pragma once
// Named easing curves: each maps the linear progress t in [0, 1] to the eased progress, 0 at t = 0 and 1 at
// t = 1 (Back and Elastic overshoot in between).

#include <optional>
#include <string_view>

namespace engine::tween {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The overshoot of the Back curves (10% past the ends).
inline constexpr float BackOvershoot = 1.70158f;

// The eased progress; t is clamped to [0, 1] and the ends are exact.
float Evaluate(Ease ease, float t);

// The member name ("OutQuad"), and back; for content that names an easing as text.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine::tween
