#pragma once
// SpriteRenderer: draws a sprite at its node, the sprite's pivot on the node's origin, one world unit per
// `PixelsPerUnit` texture pixels, tinted by `color` and mirrored by the flips (about the pivot).

#include "engine/bundle/sprite.h"
#include "engine/render/render_component.h"

namespace engine::render {

class SpriteRenderer : public RenderComponent {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;

    Ptr<engine::Sprite> GetSprite() const { return sprite_; }
    void SetSprite(Ptr<engine::Sprite> sprite) { sprite_ = std::move(sprite); }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }

    // The sprite's rectangle in world space (the box around it when rotated); empty at the node's position
    // without a sprite.
    Rect WorldBounds() const;
    // The sprite's rectangle in the node's local space.
    Rect LocalBounds() const;

    void Render(Renderer& renderer) override;

    static void Register(Registration<SpriteRenderer>& r);

private:
    Ptr<engine::Sprite> sprite_;
    Color color_ = Color::White();
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine::render
