#pragma once
// Image: a sprite drawn over the UI rectangle, tinted by the colour (a plain coloured rectangle without one).
//   Simple  the whole sprite stretched over the rectangle (or, with preserveAspect, fitted inside it);
//   Sliced  nine slices: the sprite's borders keep their size, the edges and the centre stretch;
//   Filled  a part of the sprite, by fillAmount: horizontally, vertically, or radially over 90, 180 or 360
//           degrees from fillOrigin (see image_mesh.h), clockwise or not.
// The override sprite, when set, is drawn instead of the sprite (buttons use it for their pressed look).
// useSpriteMesh draws the sprite's rectangle: transparent pixels show nothing either way, and the rectangle
// is what pointers hit.
//
// Sizes: a sprite pixel is 100 / (the sprite's pixels per unit) canvas units, divided by
// pixelsPerUnitMultiplier; SetNativeSize makes the rectangle that size.

#include <memory>

#include "engine/bundle/sprite.h"
#include "engine/core/registration.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image_mesh.h"

namespace engine::ui {

using image_mesh::FillMethod;

enum class ImageType { Simple, Sliced, Filled };

class Image : public MaskableGraphic {
public:
    Image() = default;
    Image(const Image&) = default;

    Ptr<Sprite> GetSprite() const { return sprite_; }
    void SetSprite(Ptr<Sprite> sprite);
    Ptr<Sprite> OverrideSprite() const { return overrideSprite_; }
    void SetOverrideSprite(Ptr<Sprite> sprite);
    // The override sprite when set and alive, else the sprite (possibly none).
    Sprite* ActiveSprite() const;

    ImageType Type() const { return type_; }
    void SetType(ImageType type);
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise);
    bool FillCenter() const { return fillCenter_; }
    void SetFillCenter(bool fill);
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve);
    bool UseSpriteMesh() const { return useSpriteMesh_; }
    void SetUseSpriteMesh(bool use) { useSpriteMesh_ = use; }
    float PixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float multiplier);
    // Pointers pass through pixels whose alpha (0..1) is below this; 0 takes the whole rectangle.
    float AlphaHitTestMinimumThreshold() const { return alphaHitTestMinimumThreshold_; }
    void SetAlphaHitTestMinimumThreshold(float threshold) { alphaHitTestMinimumThreshold_ = threshold; }

    // Canvas units per sprite pixel's inverse: sprite pixels per unit over the canvas's reference pixels per
    // unit, times the multiplier.
    float PixelsPerUnit() const;
    // Makes the rectangle the active sprite's size in canvas units.
    void SetNativeSize();

    std::shared_ptr<const Texture> MainTexture() const override;
    bool IsRaycastLocationValid(Vector2 local) const override;

    static void Register(Registration<Image>& r);

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    bool MeshOutdated() const override;

private:
    image_mesh::UVRect SpriteUV(const Sprite& sprite) const;
    Rect DrawRect(const Sprite* sprite) const;

    Ptr<Sprite> sprite_;
    Ptr<Sprite> overrideSprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    bool fillCenter_ = true;
    bool preserveAspect_ = false;
    bool useSpriteMesh_ = false;
    float pixelsPerUnitMultiplier_ = 1;
    float alphaHitTestMinimumThreshold_ = 0;
    const Sprite* builtSprite_ = nullptr;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::ImageType> {
    static constexpr std::pair<std::string_view, engine::ui::ImageType> members[] = {
        {"Simple", engine::ui::ImageType::Simple},
        {"Sliced", engine::ui::ImageType::Sliced},
        {"Filled", engine::ui::ImageType::Filled},
    };
};

template <>
struct engine::EnumNames<engine::ui::FillMethod> {
    static constexpr std::pair<std::string_view, engine::ui::FillMethod> members[] = {
        {"Horizontal", engine::ui::FillMethod::Horizontal}, {"Vertical", engine::ui::FillMethod::Vertical},
        {"Radial90", engine::ui::FillMethod::Radial90},     {"Radial180", engine::ui::FillMethod::Radial180},
        {"Radial360", engine::ui::FillMethod::Radial360},
    };
};
