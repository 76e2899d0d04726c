/*
 * Builds a gradient mesh as a strip of vertex pairs across the rectangle, and lets code supply the
 * gradient. OnPopulateMesh gathers the key times, adds a pair at each inner one through AddPair
 * and joins neighbouring pairs into quads. GradientController expects InitGradient first, then
 * AddGradient for each key, then CreateGradient, which hands the result to the graphic.
 */
#include "widgets/ui_gradient.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/core/registry.h"

namespace App::UI::Utility {

using engine::Rect;
using engine::ui::VertexHelper;

// Scratch list shared by all UIGradients; it is cleared at each rebuild and carries nothing from
// one to the next.
std::vector<float> UIGradient::_timeSorter;

void UIGradient::SetGradientAndRedraw(const engine::Gradient& gradient) {
    _gradient = gradient;
    SetVerticesDirty();
}

// p is the place along the gradient, from 0 to 1, and colourTime is where the colour is read. They
// differ only for the second pair of fixed mode.
void UIGradient::AddPair(VertexHelper& vh, const Rect& rect, float p, float colourTime) const {
    const engine::Color colour = _gradient.Evaluate(colourTime) * color_;
    if (_gradientDir == GradientDir::Horizontal) {
        const float x = rect.xMin() + rect.width * p;
        vh.AddVert({x, rect.yMin(), 0}, colour, {p, 0});
        vh.AddVert({x, rect.yMax(), 0}, colour, {p, 1});
    } else {
        const float y = rect.yMin() + rect.height * p;
        vh.AddVert({rect.xMin(), y, 0}, colour, {0, p});
        vh.AddVert({rect.xMax(), y, 0}, colour, {1, p});
    }
}

void UIGradient::OnPopulateMesh(VertexHelper& vh) {
    if (_gradient.colorKeys.empty() && _gradient.alphaKeys.empty()) return;
    // The key times in order, each once: bands join consecutive times, so any key order draws right.
    _timeSorter.clear();
    for (const auto& key : _gradient.colorKeys) _timeSorter.push_back(key.time);
    for (const auto& key : _gradient.alphaKeys) _timeSorter.push_back(key.time);
    std::sort(_timeSorter.begin(), _timeSorter.end());
    _timeSorter.erase(std::unique(_timeSorter.begin(), _timeSorter.end()), _timeSorter.end());

    const Rect rect = GetPixelAdjustedRect();
    const bool fixed = _gradient.mode == engine::GradientMode::Fixed;
    // Turns a band number into its first vertex. Blended bands share their border pair, so they
    // start 2 vertices apart; fixed bands own both pairs and start 4 apart.
    const int shift = fixed ? 2 : 1;
    auto quad = [&](int s) {
        vh.AddTriangle(s, s + 2, s + 3);
        vh.AddTriangle(s + 3, s + 1, s);
    };
    AddPair(vh, rect, 0, 0);
    int a = 0;
    for (size_t i = 0; i < _timeSorter.size(); ++i) {
        const float t = _timeSorter[i];
        // The pairs at 0 and 1 are added outside the loop, so keys at or beyond the ends add none.
        if (t <= 0 || t >= 1) continue;
        AddPair(vh, rect, t, t);
        // In fixed mode a band takes the colour of the key that ends it: a second pair at the same place.
        if (fixed) AddPair(vh, rect, t, i + 1 < _timeSorter.size() ? std::min(_timeSorter[i + 1], 1.f) : 1.f);
        quad(a << shift);
        ++a;
    }
    AddPair(vh, rect, 1, 1);
    // Closes the last band. Fixed keys at 0.3 and 1 give pairs at 0, 0.3, 0.3 and 1, with quads
    // starting at vertices 0 and 4.
    quad(a << shift);
}

void UIGradient::Register(engine::Registration<UIGradient>& r) {
    r.Base<engine::ui::MaskableGraphic>();
    r.Field("_gradient", &UIGradient::_gradient);
    r.Field("_gradientDir", &UIGradient::_gradientDir);
}

}  // namespace App::UI::Utility

void GradientController::InitGradient(int count) {
    // A negative count gives empty lists. Slots that AddGradient does not fill keep their default
    // keys and still go into the gradient.
    _colorKeys.assign(static_cast<size_t>(std::max(count, 0)), {});
    _alphaKeys.assign(static_cast<size_t>(std::max(count, 0)), {});
    _index = 0;
}

void GradientController::AddGradient(engine::Color color, float time) {
    // Keys beyond the count given to InitGradient are ignored.
    if (_index >= static_cast<int>(_colorKeys.size())) return;
    _colorKeys[static_cast<size_t>(_index)] = {color, time};
    _alphaKeys[static_cast<size_t>(_index)] = {1, time};
    ++_index;
}

void GradientController::CreateGradient() {
    _gradient = engine::Gradient{_colorKeys, _alphaKeys, engine::GradientMode::Blend};
    if (_uiGradient.IsNull())
        _uiGradient = engine::Ptr<App::UI::Utility::UIGradient>(GetComponent<App::UI::Utility::UIGradient>());
    if (auto* gradient = _uiGradient.TryGet()) gradient->SetGradient(_gradient);
}

void GradientController::Register(engine::Registration<GradientController>& r) {
    r.Field("_uiGradient", &GradientController::_uiGradient);
}

ENGINE_REGISTER_COMPONENT(App::UI::Utility::UIGradient);
ENGINE_REGISTER_COMPONENT(GradientController);
