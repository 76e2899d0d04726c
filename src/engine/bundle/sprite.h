#pragma once
// Sprite: a rectangle of a texture drawn as one picture, with its pivot, its scale and the outline of its
// opaque pixels for the physics collider. SpriteAtlas: one texture and the sprites packed into it.
//
// Coordinates:
//   - TextureRect() is in texture pixels from the texture's top-left corner, y down (as the image is stored).
//   - Pivot() is normalised to the rectangle with (0, 0) at its bottom-left and (1, 1) at its top-right, y up
//     like the world; (0.5, 0.5) is the centre.
//   - Outline() gives polygons in pixels from the rectangle's top-left, y down (as traced from the image);
//     PhysicsShape() the same polygons in the sprite's local space: world units (pixels / PixelsPerUnit)
//     from the pivot, y up.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/bundle/texture.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

using Polygon = std::vector<Vector2>;

// The nine-slice borders of a sprite, in pixels in from each edge of its rectangle; a sliced UI image keeps
// them unstretched. All zero for a sprite that is not sliced.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const SpriteBorder&) const = default;
};

class Sprite : public Object {
public:
    Sprite(std::shared_ptr<engine::Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
           std::vector<Polygon> outline);

    // The sprite keeps its texture alive; a texture destroyed with its bundle reads as destroyed here too.
    const std::shared_ptr<engine::Texture>& GetTexture() const { return texture_; }
    const Rect& TextureRect() const { return rect_; }
    Vector2 Pivot() const { return pivot_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // The size in world units.
    Vector2 Size() const { return Vector2(rect_.width, rect_.height) / pixelsPerUnit_; }
    // The local-space rectangle the sprite covers (x, y is its bottom-left corner).
    Rect LocalBounds() const;

    const SpriteBorder& Border() const { return border_; }
    void SetBorder(SpriteBorder border) { border_ = border; }

    const std::vector<Polygon>& Outline() const { return outline_; }
    std::vector<Polygon> PhysicsShape() const;
    // Converts a point given in pixels from the rectangle's top-left (y down) to local space.
    Vector2 PixelToLocal(Vector2 pixel) const;

private:
    std::shared_ptr<engine::Texture> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_;
    std::vector<Polygon> outline_;
    SpriteBorder border_;
};

class SpriteAtlas : public Object {
public:
    SpriteAtlas(std::shared_ptr<engine::Texture> texture, std::vector<std::shared_ptr<Sprite>> sprites);

    const std::shared_ptr<engine::Texture>& GetTexture() const { return texture_; }
    const std::vector<std::shared_ptr<Sprite>>& Sprites() const { return sprites_; }
    size_t SpriteCount() const { return sprites_.size(); }
    // The sprite of that name, or null.
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;

private:
    std::shared_ptr<engine::Texture> texture_;
    std::vector<std::shared_ptr<Sprite>> sprites_;
};

}  // namespace engine
