/*
 * Evaluates a gradient by sampling its colour keys and alpha keys separately, then joining the two
 * results, and registers the records' fields by name. Sample does the search for both key types
 * through a small reader function, and the Mix overloads let it blend either value type.
 */
#include "engine/core/gradient.h"

#include <algorithm>

#include "engine/core/registry.h"

namespace engine {
namespace {

Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
// Must stay above Sample: argument-dependent lookup finds nothing for float, so only overloads
// declared before the template are seen.
float Mix(float a, float b, float t) { return mathf::Lerp(a, b, t); }

// The keys' value at `time`, `value` reading one key.
template <class Key, class V, class Get>
V Sample(std::vector<Key> keys, float time, GradientMode mode, V fallback, Get value) {
    if (keys.empty()) return fallback;
    // Sorts its own copy, as keys may be listed in any order; stable, so keys at one time keep
    // their list order and make a sharp step.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    if (time <= keys.front().time) return value(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (time > keys[i].time) continue;
        if (mode == GradientMode::Fixed) return value(keys[i]);
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        const float span = b.time - a.time;
        // Keys at 0.2 and 0.6 with time 0.3 give t = 0.1 / 0.4 = 0.25.
        const float t = span > 0 ? (time - a.time) / span : 1.f;
        return Mix(value(a), value(b), t);
    }
    return value(keys.back());
}

}  // namespace

Color Gradient::Evaluate(float time) const {
    // The alpha inside the colour keys is dropped.
    const Color rgb = Sample(colorKeys, time, mode, Color::White(), [](const GradientColorKey& k) { return k.color; });
    const float a = Sample(alphaKeys, time, mode, 1.f, [](const GradientAlphaKey& k) { return k.alpha; });
    return {rgb.r, rgb.g, rgb.b, a};
}

void GradientColorKey::Register(RecordRegistration<GradientColorKey>& r) {
    r.Field("color", &GradientColorKey::color);
    r.Field("time", &GradientColorKey::time);
}

void GradientAlphaKey::Register(RecordRegistration<GradientAlphaKey>& r) {
    r.Field("alpha", &GradientAlphaKey::alpha);
    r.Field("time", &GradientAlphaKey::time);
}

void Gradient::Register(RecordRegistration<Gradient>& r) {
    r.Field("colorKeys", &Gradient::colorKeys);
    r.Field("alphaKeys", &Gradient::alphaKeys);
    r.Field("mode", &Gradient::mode);
}

}  // namespace engine

ENGINE_REGISTER_RECORD(engine::GradientColorKey);
ENGINE_REGISTER_RECORD(engine::GradientAlphaKey);
ENGINE_REGISTER_RECORD(engine::Gradient);
