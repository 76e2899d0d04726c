#pragma once
// AreaAdaptiveMono: adapts a node authored for the reference resolution to the root canvas when created:
// multiplies its local scale by the ratio of kScaleMode, then its UI rectangle's size by the ratio of
// kSizeMode (WindowInfo's scale factors). A background with ScaleMax and UniformXY grows to cover a canvas
// of any shape without stretching. When the window is resized it adapts again, from the scale and size it
// was authored with.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/registration.h"
#include "widgets/window_info.h"

class AreaAdaptiveMono : public engine::Component {
public:
    // Which of WindowInfo's factors: X, Y, the smaller, the larger, or X and Y each on its own axis.
    enum class EnumMode { None = 0, ScaleX = 1, ScaleY = 2, ScaleMin = 3, ScaleMax = 4, ScaleXY = 5 };
    // Which axes a single factor applies to.
    enum class EnumRule { UniformXY = 0, NotUniformX = 1, NotUniformY = 2 };

    EnumRule kScaleRule = EnumRule::UniformXY;
    EnumMode kScaleMode = EnumMode::None;
    EnumMode kSizeMode = EnumMode::None;

    WindowInfo& _wind() const { return WindowInfo::Instance(); }

    void InitScale();
    void InitSize();
    // The x and y factors of `mode` under kScaleRule; std::out_of_range naming "mode" for a value outside
    // EnumMode.
    void GetScaleRatio(EnumMode mode, float& scaleX, float& scaleY) const;

    static void Register(engine::Registration<AreaAdaptiveMono>& r);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Adapt();

    engine::Vector3 authoredScale_{1, 1, 1};
    engine::Vector2 authoredSize_;
    std::unique_ptr<WindowResizeListener> resizeListener_;
};

template <>
struct engine::EnumNames<AreaAdaptiveMono::EnumMode> {
    using M = AreaAdaptiveMono::EnumMode;
    static constexpr std::pair<std::string_view, M> members[] = {
        {"None", M::None},         {"ScaleX", M::ScaleX},     {"ScaleY", M::ScaleY},
        {"ScaleMin", M::ScaleMin}, {"ScaleMax", M::ScaleMax}, {"ScaleXY", M::ScaleXY},
    };
};

template <>
struct engine::EnumNames<AreaAdaptiveMono::EnumRule> {
    using R = AreaAdaptiveMono::EnumRule;
    static constexpr std::pair<std::string_view, R> members[] = {
        {"UniformXY", R::UniformXY}, {"NotUniformX", R::NotUniformX}, {"NotUniformY", R::NotUniformY}};
};
