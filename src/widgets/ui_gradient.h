#pragma once
// UIGradient: a graphic that draws its rectangle in a colour gradient, left to right or bottom to top, one
// band of vertices at every key time. GradientController: builds the gradient from code, key by key.

#include <vector>

#include "engine/core/gradient.h"
#include "engine/core/registration.h"
#include "engine/ui/graphic.h"

namespace App::UI::Utility {

class UIGradient : public engine::ui::MaskableGraphic {
public:
    enum class GradientDir { Horizontal = 0, Vertical = 1 };

    const engine::Gradient& Gradient() const { return _gradient; }
    void SetGradient(const engine::Gradient& gradient) { _gradient = gradient; }
    // As SetGradient, and the mesh is built again.
    void SetGradientAndRedraw(const engine::Gradient& gradient);

    static void Register(engine::Registration<UIGradient>& r);

protected:
    void OnPopulateMesh(engine::ui::VertexHelper& vh) override;

private:
    void AddPair(engine::ui::VertexHelper& vh, const engine::Rect& rect, float position, float colourTime) const;

    engine::Gradient _gradient;
    GradientDir _gradientDir = GradientDir::Horizontal;
    static std::vector<float> _timeSorter;
};

}  // namespace App::UI::Utility

class GradientController : public engine::Component {
public:
    void InitGradient(int count);
    void AddGradient(engine::Color color, float time);
    // Hands the keys to the UIGradient of the same node; it shows them at its next rebuild.
    void CreateGradient();

    static void Register(engine::Registration<GradientController>& r);

private:
    std::vector<engine::GradientColorKey> _colorKeys;
    std::vector<engine::GradientAlphaKey> _alphaKeys;
    int _index = 0;
    engine::Gradient _gradient;
    engine::Ptr<App::UI::Utility::UIGradient> _uiGradient;
};

template <>
struct engine::EnumNames<App::UI::Utility::UIGradient::GradientDir> {
    static constexpr std::pair<std::string_view, App::UI::Utility::UIGradient::GradientDir> members[] = {
        {"Horizontal", App::UI::Utility::UIGradient::GradientDir::Horizontal},
        {"Vertical", App::UI::Utility::UIGradient::GradientDir::Vertical},
    };
};
