/*
 * Computes eased progress in double precision and maps each curve to and from its text name.
 * Evaluate settles both ends itself and passes only values strictly between 0 and 1 to Curve,
 * which picks the formula. The InOut cases run an In shape over the first half and an Out shape
 * over the second, each at half height, meeting at 0.5. The name functions share one table indexed
 * by the enum value, and nothing here keeps mutable state.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cmath>

namespace engine::tween {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double HalfPi = Pi / 2;
constexpr double TwoPi = Pi * 2;

// Four parabolas with the same factor, 2.75 squared, each shifted to its own centre and raised so
// that neighbours meet at 1. The second is centred at 1.5 / 2.75 with its low point at 0.75; half
// a unit to either side adds 0.25.
double OutBounce(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}
double InBounce(double t) { return 1 - OutBounce(1 - t); }

// Elastic with amplitude 1: the period is 0.3 of the duration (0.45 for InOut), as Penner's curves have it.
double InElastic(double t, double period) {
    // A quarter-period shift puts the sine at -1 when t is 1, so the negated product ends at
    // exactly 1.
    double s = period / 4;
    t -= 1;
    return -(std::pow(2.0, 10 * t) * std::sin((t - s) * TwoPi / period));
}
double OutElastic(double t, double period) {
    double s = period / 4;
    return std::pow(2.0, -10 * t) * std::sin((t - s) * TwoPi / period) + 1;
}

double Curve(Ease ease, double t) {
    const double s = BackOvershoot;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * HalfPi);
        case Ease::OutSine:
            return std::sin(t * HalfPi);
        case Ease::InOutSine:
            return -0.5 * (std::cos(Pi * t) - 1);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InOutQuad:
            t *= 2;
            if (t < 1) return 0.5 * t * t;
            t -= 1;
            return -0.5 * (t * (t - 2) - 1);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            t -= 1;
            return t * t * t + 1;
        case Ease::InOutCubic:
            t *= 2;
            if (t < 1) return 0.5 * t * t * t;
            t -= 2;
            return 0.5 * (t * t * t + 2);
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            t -= 1;
            return -(t * t * t * t - 1);
        case Ease::InOutQuart:
            t *= 2;
            if (t < 1) return 0.5 * t * t * t * t;
            t -= 2;
            return -0.5 * (t * t * t * t - 2);
        // Starts near 0.00098 (2 to the power -10), not at 0; Evaluate supplies the exact start.
        case Ease::InExpo:
            return std::pow(2.0, 10 * (t - 1));
        case Ease::OutExpo:
            return 1 - std::pow(2.0, -10 * t);
        case Ease::InOutExpo:
            t *= 2;
            if (t < 1) return 0.5 * std::pow(2.0, 10 * (t - 1));
            return 0.5 * (2 - std::pow(2.0, -10 * (t - 1)));
        case Ease::InBack:
            return t * t * ((s + 1) * t - s);
        case Ease::OutBack:
            t -= 1;
            return t * t * ((s + 1) * t + s) + 1;
        case Ease::InOutBack: {
            // Halving the curve would also halve its overshoot, so the factor is raised to about
            // 2.595, which keeps the dip near 10%.
            const double s2 = s * 1.525;
            t *= 2;
            if (t < 1) return 0.5 * (t * t * ((s2 + 1) * t - s2));
            t -= 2;
            return 0.5 * (t * t * ((s2 + 1) * t + s2) + 2);
        }
        case Ease::InElastic:
            return InElastic(t, 0.3);
        case Ease::OutElastic:
            return OutElastic(t, 0.3);
        case Ease::InOutElastic:
            t *= 2;
            if (t < 1) return 0.5 * InElastic(t, 0.45);
            // Takes off the built-in 1 before halving and restores it afterwards: at the midpoint,
            // 0.5 * (0 - 1) + 1 = 0.5.
            return 0.5 * (OutElastic(t - 1, 0.45) - 1) + 1;
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5) return 0.5 * InBounce(t * 2);
            return 0.5 * OutBounce(t * 2 - 1) + 0.5;
    }
    // Reached only by a value outside the enum, which then behaves as Linear, matching EaseName.
    return t;
}

constexpr std::array<std::string_view, 25> Names = {
    "Linear",       "InSine",    "OutSine",    "InOutSine",   "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",      "OutCubic",  "InOutCubic", "InQuart",     "OutQuart",  "InOutQuart", "InExpo",
    "OutExpo",      "InOutExpo", "InBack",     "OutBack",     "InOutBack", "InElastic",  "OutElastic",
    "InOutElastic", "InBounce",  "OutBounce",  "InOutBounce",
};
// Checks the count, not the order: two swapped names would still compile.
static_assert(static_cast<size_t>(Ease::InOutBounce) + 1 == Names.size());

}  // namespace

// NaN fails the first comparison and so gives 0.
float Evaluate(Ease ease, float t) {
    // Exact ends, so a finished tween lands on its end value whatever the curve's rounding.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return static_cast<float>(Curve(ease, t));
}

std::string_view EaseName(Ease ease) {
    auto i = static_cast<size_t>(ease);
    return i < Names.size() ? Names[i] : std::string_view("Linear");
}

// The match is exact and case-sensitive: "outquad" gives nullopt.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace engine::tween
