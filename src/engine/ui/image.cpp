/*
 * Turns a sprite, a colour and fill settings into the mesh and texture of a UI graphic, and
 * decides whether a pointer hits it. The setters store a value and mark the vertices dirty; the
 * rebuild then runs OnPopulateMesh, which hands the rectangle and texture coordinates of the
 * active sprite to the image_mesh function for the type. The hit test goes through the same
 * DrawRect, so pointers and picture agree on where the sprite lies.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/bundle/texture.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

void Image::SetSprite(Ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    SetVerticesDirty();
}

void Image::SetOverrideSprite(Ptr<Sprite> sprite) {
    overrideSprite_ = std::move(sprite);
    SetVerticesDirty();
}

Sprite* Image::ActiveSprite() const {
    if (Sprite* s = overrideSprite_.TryGet()) return s;
    return sprite_.TryGet();
}

void Image::SetType(ImageType type) {
    type_ = type;
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod method) {
    fillMethod_ = method;
    SetVerticesDirty();
}
void Image::SetFillOrigin(int origin) {
    fillOrigin_ = origin;
    SetVerticesDirty();
}
void Image::SetFillAmount(float amount) {
    // Clamping comes before the comparison, so setting 1.5 on a full image counts as no change and
    // costs no rebuild.
    amount = mathf::Clamp01(amount);
    if (amount == fillAmount_) return;
    fillAmount_ = amount;
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool clockwise) {
    fillClockwise_ = clockwise;
    SetVerticesDirty();
}
void Image::SetFillCenter(bool fill) {
    fillCenter_ = fill;
    SetVerticesDirty();
}
void Image::SetPreserveAspect(bool preserve) {
    preserveAspect_ = preserve;
    SetVerticesDirty();
}
void Image::SetPixelsPerUnitMultiplier(float multiplier) {
    // The floor keeps the multiplier from making PixelsPerUnit, by which sizes and borders are
    // divided, zero or negative.
    pixelsPerUnitMultiplier_ = std::max(0.01f, multiplier);
    SetVerticesDirty();
}

float Image::PixelsPerUnit() const {
    // Both sides default to 100, so with neither sprite nor canvas the result is the multiplier
    // alone. A sprite of 200 pixels per unit against a reference of 100 gives 2, and its 20 pixel
    // border then takes 10 units.
    float spritePpu = 100;
    if (const Sprite* s = ActiveSprite()) spritePpu = s->PixelsPerUnit();
    float reference = 100;
    if (const Canvas* c = GetCanvas()) reference = c->ReferencePixelsPerUnit();
    return spritePpu / reference * pixelsPerUnitMultiplier_;
}

void Image::SetNativeSize() {
    const Sprite* s = ActiveSprite();
    RectTransform* rt = GetRectTransform();
    if (!s || !rt) return;
    const float ppu = PixelsPerUnit();
    // With both anchors at one point the size delta is the size itself, whatever the parent's
    // size. A 64 pixel sprite at a ratio of 2 becomes 32 units wide.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(Vector2{s->TextureRect().width, s->TextureRect().height} / ppu);
    SetVerticesDirty();
}

std::shared_ptr<const Texture> Image::MainTexture() const {
    const Sprite* s = ActiveSprite();
    return s ? s->GetTexture() : nullptr;
}

// The built sprite is only compared, never followed, so its pointer may outlive it. This notices a
// changed active sprite even when no setter ran, as when the override dies.
bool Image::MeshOutdated() const { return ActiveSprite() != builtSprite_; }

image_mesh::UVRect Image::SpriteUV(const Sprite& sprite) const {
    const auto& texture = sprite.GetTexture();
    // At least 1, so an empty texture cannot divide by zero. In a texture 256 wide, a sprite at x
    // 64 with width 32 gets u from 0.25 to 0.375.
    const float w = texture ? static_cast<float>(std::max(1, texture->Width())) : 1.f;
    const float h = texture ? static_cast<float>(std::max(1, texture->Height())) : 1.f;
    const Rect& r = sprite.TextureRect();
    return {r.x / w, r.y / h, (r.x + r.width) / w, (r.y + r.height) / h};
}

Rect Image::DrawRect(const Sprite* sprite) const {
    Rect rect = GetPixelAdjustedRect();
    // Sliced images fill the whole rectangle even with preserveAspect set. The height test guards
    // the division below.
    if (sprite && preserveAspect_ && type_ != ImageType::Sliced && sprite->TextureRect().height > 0) {
        const RectTransform* rt = GetRectTransform();
        rect = image_mesh::PreserveAspect(rect, sprite->TextureRect().width / sprite->TextureRect().height,
                                          rt ? rt->Pivot() : Vector2{0.5f, 0.5f});
    }
    return rect;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    const Sprite* sprite = ActiveSprite();
    builtSprite_ = sprite;
    const Rect rect = DrawRect(sprite);
    const image_mesh::UVRect uv = sprite ? SpriteUV(*sprite) : image_mesh::UVRect{};
    switch (type_) {
        case ImageType::Simple:
            image_mesh::Simple(vh, rect, uv, color_);
            break;
        case ImageType::Sliced: {
            if (!sprite) {
                image_mesh::Simple(vh, rect, uv, color_);
                break;
            }
            const SpriteBorder& b = sprite->Border();
            const float ppu = PixelsPerUnit();
            const auto& texture = sprite->GetTexture();
            const float tw = texture ? static_cast<float>(std::max(1, texture->Width())) : 1.f;
            const float th = texture ? static_cast<float>(std::max(1, texture->Height())) : 1.f;
            // The borders go in twice: in canvas units to place the slices, and as fractions of
            // the texture to cut the picture.
            image_mesh::Sliced(vh, rect, uv, {b.left / ppu, b.bottom / ppu, b.right / ppu, b.top / ppu},
                               {b.left / tw, b.bottom / th, b.right / tw, b.top / th}, fillCenter_, color_);
            break;
        }
        case ImageType::Filled:
            image_mesh::Filled(vh, rect, uv, fillMethod_, fillOrigin_, fillAmount_, fillClockwise_, color_);
            break;
    }
}

bool Image::IsRaycastLocationValid(Vector2 local) const {
    if (alphaHitTestMinimumThreshold_ <= 0) return true;
    const Sprite* sprite = ActiveSprite();
    if (!sprite || !sprite->GetTexture()) return true;
    const Rect rect = DrawRect(sprite);
    if (!rect.Contains(local) || rect.width <= 0 || rect.height <= 0) return false;
    const Rect& tr = sprite->TextureRect();
    const float fx = (local.x - rect.x) / rect.width, fy = (local.y - rect.y) / rect.height;
    const int px = static_cast<int>(std::floor(tr.x + fx * tr.width));
    // Local y grows upwards but texture rows downwards, hence the flip. With a 100 by 50 rectangle
    // at the origin and a 32 by 32 sprite at (64, 0), the point (25, 40) reads pixel (72, 6).
    const int py = static_cast<int>(std::floor(tr.y + (1 - fy) * tr.height));
    return sprite->GetTexture()->AlphaAt(px, py) / 255.f >= alphaHitTestMinimumThreshold_;
}

void Image::Register(Registration<Image>& r) {
    r.Base<MaskableGraphic>();
    r.Field("sprite", &Image::sprite_);
    r.Field("overrideSprite", &Image::overrideSprite_);
    r.Field("imageType", &Image::type_);
    r.Field("fillMethod", &Image::fillMethod_);
    r.Field("fillOrigin", &Image::fillOrigin_);
    // Registered with its setter, unlike the plain fields, so a value written this way is clamped
    // too.
    r.Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount);
    r.Field("fillClockwise", &Image::fillClockwise_);
    r.Field("fillCenter", &Image::fillCenter_);
    r.Field("preserveAspect", &Image::preserveAspect_);
    r.Field("useSpriteMesh", &Image::useSpriteMesh_);
    r.Property("pixelsPerUnitMultiplier", &Image::PixelsPerUnitMultiplier, &Image::SetPixelsPerUnitMultiplier);
    r.Field("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold_);
}

}  // namespace engine::ui

ENGINE_REGISTER_COMPONENT(engine::ui::Image);
