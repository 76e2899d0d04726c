/*
 * Fits a node to the window by multiplying its scale and size by the window's factors, on creation
 * and again on each resize. Awake records the authored values, applies the factors and only then
 * starts listening. InitScale and InitSize multiply whatever the node holds at that moment, so
 * Adapt has to restore the recorded values before it calls them.
 */
#include "widgets/area_adaptive_mono.h"

#include <stdexcept>

#include "engine/core/registry.h"
#include "engine/core/transform.h"

using Mode = AreaAdaptiveMono::EnumMode;
using Rule = AreaAdaptiveMono::EnumRule;

void AreaAdaptiveMono::Awake() {
    authoredScale_ = GetTransform()->LocalScale();
    if (const engine::RectTransform* rect = GetNode()->GetRectTransform()) authoredSize_ = rect->Size();
    InitScale();
    InitSize();
    resizeListener_ = std::make_unique<WindowResizeListener>([this] { Adapt(); });
}

// The listener's callback holds a raw pointer to this component, so the listener must not outlive
// it.
void AreaAdaptiveMono::OnDestroy() { resizeListener_.reset(); }

void AreaAdaptiveMono::Adapt() {
    // With a factor of 1.5 and later 2, an authored scale of 1 ends at 2; without this reset it
    // would end at 3.
    GetTransform()->SetLocalScale(authoredScale_);
    if (engine::RectTransform* rect = GetNode()->GetRectTransform()) {
        rect->SetSizeWithCurrentAnchors(0, authoredSize_.x);
        rect->SetSizeWithCurrentAnchors(1, authoredSize_.y);
    }
    InitScale();
    InitSize();
}

void AreaAdaptiveMono::InitScale() {
    if (kScaleMode == Mode::None) return;
    float x = 1, y = 1;
    GetScaleRatio(kScaleMode, x, y);
    engine::Transform* t = GetTransform();
    const engine::Vector3 scale = t->LocalScale();
    t->SetLocalScale({scale.x * x, scale.y * y, scale.z});
}

void AreaAdaptiveMono::InitSize() {
    if (kSizeMode == Mode::None) return;
    engine::RectTransform* rect = GetNode()->GetRectTransform();
    if (!rect) return;  // a plain transform has no size to adapt
    float x = 1, y = 1;
    GetScaleRatio(kSizeMode, x, y);
    const engine::Vector2 size = rect->Size();
    rect->SetSizeWithCurrentAnchors(0, size.x * x);
    rect->SetSizeWithCurrentAnchors(1, size.y * y);
}

void AreaAdaptiveMono::GetScaleRatio(EnumMode mode, float& scaleX, float& scaleY) const {
    scaleX = 1;
    scaleY = 1;
    const WindowScale& scale = _wind().Scale;
    float v = 1;
    switch (mode) {
        case Mode::None:
            return;
        // Each axis takes its own factor and the method returns, so kScaleRule has no effect in
        // this mode.
        case Mode::ScaleXY:
            scaleX = scale.X;
            scaleY = scale.Y;
            return;
        case Mode::ScaleX:
            v = scale.X;
            break;
        case Mode::ScaleY:
            v = scale.Y;
            break;
        case Mode::ScaleMin:
            v = scale.Min;
            break;
        case Mode::ScaleMax:
            v = scale.Max;
            break;
        default:
            throw std::out_of_range("mode");
    }
    // The axis a rule leaves out keeps the 1 set at the top: with v at 1.5, NotUniformX gives 1.5
    // and 1.
    switch (kScaleRule) {
        case Rule::UniformXY:
            scaleX = v;
            scaleY = v;
            break;
        case Rule::NotUniformX:
            scaleX = v;
            break;
        case Rule::NotUniformY:
            scaleY = v;
            break;
    }
}

void AreaAdaptiveMono::Register(engine::Registration<AreaAdaptiveMono>& r) {
    r.Field("kScaleRule", &AreaAdaptiveMono::kScaleRule);
    r.Field("kScaleMode", &AreaAdaptiveMono::kScaleMode);
    r.Field("kSizeMode", &AreaAdaptiveMono::kSizeMode);
}

ENGINE_REGISTER_COMPONENT(AreaAdaptiveMono);
