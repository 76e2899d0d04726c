#pragma once
// Grey-scale drawing through the "UI/SpriteGrayscale" material: UIGrayscaleImage, an image that turns grey
// (by `Amount`) and back to the material it had; GrayscaleSetter, which turns a whole subtree grey or back.

#include <memory>

#include "engine/core/registration.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/material.h"

namespace App::UI::Utility {

class UIGrayscaleImage : public engine::ui::Image {
public:
    bool Grayscale() const { return _grayscale; }
    void SetGrayscale(bool grey);
    float Amount() const { return _amount; }
    void SetAmount(float amount);

    static void Register(engine::Registration<UIGrayscaleImage>& r);

protected:
    void Start() override;
    void Update() override;

private:
    void UpdateMaterial();

    std::shared_ptr<engine::ui::Material> _grayscaleMaterial;
    bool _grayscale = false;
    float _amount = 1;
    std::shared_ptr<engine::ui::Material> _originMaterial;
    bool _grayscaleCache = false;
    float _amountCache = 1;
};

}  // namespace App::UI::Utility

class GrayscaleSetter {
public:
    // Every graphic of the subtree draws fully grey (`gray`) or with its default material again.
    static void SetGrayRecursively(engine::Transform* trans, bool gray);

private:
    static std::shared_ptr<engine::ui::Material> _grayscaleMaterial;
};
