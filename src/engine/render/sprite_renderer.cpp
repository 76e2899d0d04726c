#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/renderer.h"

namespace engine::render {

Rect SpriteRenderer::LocalBounds() const {
    const Sprite* sprite = sprite_.TryGet();
    if (!sprite) return {};
    Rect r = sprite->LocalBounds();
    // A flip mirrors about the pivot, which is the local origin.
    if (flipX_) r.x = -r.xMax();
    if (flipY_) r.y = -r.yMax();
    return r;
}

Rect SpriteRenderer::WorldBounds() const {
    const Transform* t = GetTransform();
    const Affine2D m = t ? t->LocalToWorld() : Affine2D{};
    const Rect r = LocalBounds();
    const Vector3 corners[4] = {m.MultiplyPoint(Vector3(r.xMin(), r.yMin())), m.MultiplyPoint(Vector3(r.xMax(), r.yMin())),
                                m.MultiplyPoint(Vector3(r.xMax(), r.yMax())), m.MultiplyPoint(Vector3(r.xMin(), r.yMax()))};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vector3& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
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
