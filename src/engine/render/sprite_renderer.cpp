/*
 * Draws a node's sprite as one textured quad and reports the area it covers. LocalBounds is the
 * shared step: WorldBounds carries its rectangle through the node's transform, and Render hands
 * the same rectangle to the renderer together with that transform, so drawing and bounds agree on
 * the flips.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"

namespace engine::render {

Rect SpriteRenderer::LocalBounds() const {
    const Sprite* sprite = sprite_.TryGet();
    if (!sprite) return {};
    Rect r = sprite->LocalBounds();
    // A flip mirrors about the pivot, which is the local origin.
    if (flipX_) r.x = -r.xMax();
    // With y from -0.25 to 0.75, yMax is 0.75, so the flipped rectangle runs from -0.75 to 0.25
    // and keeps its height.
    if (flipY_) r.y = -r.yMax();
    return r;
}

Rect SpriteRenderer::WorldBounds() const {
    const Transform* t = GetTransform();
    return (t ? t->LocalToWorld() : Affine2D{}).TransformBounds(LocalBounds());
}

void SpriteRenderer::Render(Renderer& renderer) {
    const Sprite* sprite = sprite_.TryGet();
    if (!sprite || !sprite->GetTexture() || color_.a <= 0) return;
    Quad quad;
    quad.texture = sprite->GetTexture().get();
    quad.source = sprite->TextureRect();
    quad.local = LocalBounds();
    quad.transform = GetTransform()->LocalToWorld();
    quad.color = color_;
    quad.flipX = flipX_;
    quad.flipY = flipY_;
    renderer.DrawQuad(quad);
}

void SpriteRenderer::Register(Registration<SpriteRenderer>& r) {
    r.Base<RenderComponent>()
        .Field("sprite", &SpriteRenderer::sprite_)
        .Field("color", &SpriteRenderer::color_)
        .Field("flipX", &SpriteRenderer::flipX_)
        .Field("flipY", &SpriteRenderer::flipY_);
}

}  // namespace engine::render

ENGINE_REGISTER_COMPONENT(engine::render::SpriteRenderer);
