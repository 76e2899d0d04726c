/*
 * Turns UI graphics grey by swapping their material. UIGrayscaleImage owns a material, so each
 * image can have its own amount, and UpdateMaterial applies the flag and amount together.
 * GrayscaleSetter shares one material at full strength across the graphics it visits.
 */
#include "widgets/ui_grayscale.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"

namespace App::UI::Utility {

using engine::ui::Material;

void UIGrayscaleImage::SetGrayscale(bool grey) {
    if (grey == _grayscale) return;
    _grayscale = grey;
    UpdateMaterial();
}

void UIGrayscaleImage::SetAmount(float amount) {
    _amount = amount;
    UpdateMaterial();
}

void UIGrayscaleImage::Start() {
    engine::ui::Image::Start();
    UpdateMaterial();
}

void UIGrayscaleImage::Update() {
    // The flag and amount are also registered fields, so a value written without the setters is
    // caught here by comparing it with the last one applied.
    if (_grayscale != _grayscaleCache || _amount != _amountCache) UpdateMaterial();
}

void UIGrayscaleImage::UpdateMaterial() {
    _grayscaleCache = _grayscale;
    _amountCache = _amount;
    if (!_grayscaleMaterial) _grayscaleMaterial = std::make_shared<Material>(std::string(Material::kGrayscaleShader));
    if (_grayscale) {
        // The old material is saved only when the grey one is not in place yet; saving on a second
        // call would store the grey material as the original.
        if (GetMaterial() != _grayscaleMaterial) {
            _originMaterial = GetMaterial();
            SetMaterial(_grayscaleMaterial);
        }
        _grayscaleMaterial->SetFloat(Material::kEffectAmount, _amount);
    } else if (GetMaterial() == _grayscaleMaterial) {
        SetMaterial(_originMaterial);  // null is the default material
    }
}

void UIGrayscaleImage::Register(engine::Registration<UIGrayscaleImage>& r) {
    r.Base<engine::ui::Image>();
    r.Field("_grayscale", &UIGrayscaleImage::_grayscale);
    r.Field("_amount", &UIGrayscaleImage::_amount);
}

}  // namespace App::UI::Utility

std::shared_ptr<engine::ui::Material> GrayscaleSetter::_grayscaleMaterial;

void GrayscaleSetter::SetGrayRecursively(engine::Transform* trans, bool gray) {
    if (!trans) return;
    engine::Node* node = trans->GetNode();
    if (!_grayscaleMaterial) {
        _grayscaleMaterial =
            std::make_shared<engine::ui::Material>(std::string(engine::ui::Material::kGrayscaleShader));
    }
    if (auto* graphic = node->GetComponent<engine::ui::Graphic>()) {
        _grayscaleMaterial->SetFloat(engine::ui::Material::kEffectAmount, 1);
        graphic->SetMaterial(gray ? _grayscaleMaterial : nullptr);
    }
    // Children are visited even when this node has no graphic.
    for (const auto& child : node->Children()) SetGrayRecursively(child->GetTransform(), gray);
}

ENGINE_REGISTER_COMPONENT(App::UI::Utility::UIGrayscaleImage);
