#pragma once
// Gradient: a colour along 0..1 from colour keys and alpha keys. Blend interpolates between the keys on each
// side of a time; Fixed takes the first key at or after it. Before the first key and after the last, the
// end keys hold.

#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace engine {

template <class T>
class RecordRegistration;
template <class E>
struct EnumNames;

enum class GradientMode { Blend, Fixed };

struct GradientColorKey {
    Color color = Color::White();
    float time = 0;
    static void Register(RecordRegistration<GradientColorKey>& r);
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
    static void Register(RecordRegistration<GradientAlphaKey>& r);
};

struct Gradient {
    std::vector<GradientColorKey> colorKeys{{Color::White(), 0}, {Color::White(), 1}};
    std::vector<GradientAlphaKey> alphaKeys{{1, 0}, {1, 1}};
    GradientMode mode = GradientMode::Blend;

    Color Evaluate(float time) const;
    static void Register(RecordRegistration<Gradient>& r);
};

template <>
struct EnumNames<GradientMode> {
    static constexpr std::pair<std::string_view, GradientMode> members[] = {
        {"Blend", GradientMode::Blend},
        {"Fixed", GradientMode::Fixed},
    };
};

}  // namespace engine
