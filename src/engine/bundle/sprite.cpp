/*
 * Converts a sprite's pixel coordinates, y down from its rectangle's top-left, to world units
 * around its pivot, y up. PixelToLocal does the arithmetic, and LocalBounds and PhysicsShape both
 * go through it, so bounds and collider agree. The atlas finds its sprites by name.
 */
#include "engine/bundle/sprite.h"

#include <stdexcept>

namespace engine {

Sprite::Sprite(std::shared_ptr<engine::Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
               std::vector<Polygon> outline)
    : texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit),
      outline_(std::move(outline)) {
    // Written as a negation so that NaN is refused too; PixelToLocal and LocalBounds divide by
    // this value.
    if (!(pixelsPerUnit_ > 0)) throw std::invalid_argument("a sprite's pixels per unit must be positive");
}

// In a 64x32 rectangle with pivot (0.5, 0.5) at 100 pixels per unit, pixel (0, 0) becomes (-0.32,
// 0.16).
Vector2 Sprite::PixelToLocal(Vector2 pixel) const {
    const float pivotX = pivot_.x * rect_.width;
    const float pivotY = (1.f - pivot_.y) * rect_.height;  // the pivot measured from the top, y down
    return {(pixel.x - pivotX) / pixelsPerUnit_, (pivotY - pixel.y) / pixelsPerUnit_};
}

Rect Sprite::LocalBounds() const {
    const Vector2 bottomLeft = PixelToLocal({0, rect_.height});
    return {bottomLeft.x, bottomLeft.y, rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_};
}

std::vector<Polygon> Sprite::PhysicsShape() const {
    std::vector<Polygon> shape;
    shape.reserve(outline_.size());
    for (const Polygon& polygon : outline_) {
        Polygon& local = shape.emplace_back();
        local.reserve(polygon.size());
        for (Vector2 point : polygon) local.push_back(PixelToLocal(point));
    }
    return shape;
}

SpriteAtlas::SpriteAtlas(std::shared_ptr<engine::Texture> texture, std::vector<std::shared_ptr<Sprite>> sprites)
    : texture_(std::move(texture)), sprites_(std::move(sprites)) {}

// A linear scan that dereferences the entries, so none may be null.
std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    for (const auto& sprite : sprites_) {
        if (sprite->Name() == name) return sprite;
    }
    return nullptr;
}

}  // namespace engine
