#pragma once
// VertexHelper: the mesh a graphic generates (and mesh effects edit) before it is drawn: vertices in the
// node's local space, triangles, and the textures the vertices sample. Each vertex names its texture by a
// slot of the helper's texture table, so effects that copy vertices (a shadow) keep them drawing from the
// right picture.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Texture;
}

namespace engine::ui {

struct UIVertex {
    Vector3 position;
    Color color = Color::White();
    Vector2 uv;        // normalised, (0, 0) at the texture's top-left
    uint8_t slot = 0;  // index into the helper's texture table
};

class VertexHelper {
public:
    void Clear();

    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    int IndexCount() const { return static_cast<int>(indices_.size()); }

    void AddVert(Vector3 position, Color color, Vector2 uv, uint8_t slot = 0);
    void AddVert(const UIVertex& v) { vertices_.push_back(v); }
    void AddTriangle(int a, int b, int c);
    // Four vertices in order lower-left, upper-left, upper-right, lower-right; two triangles.
    void AddQuad(const UIVertex quad[4]);

    UIVertex GetVertex(int index) const { return vertices_.at(static_cast<size_t>(index)); }
    void SetVertex(int index, const UIVertex& v) { vertices_.at(static_cast<size_t>(index)) = v; }
    std::vector<UIVertex>& Vertices() { return vertices_; }
    const std::vector<UIVertex>& Vertices() const { return vertices_; }
    std::vector<uint32_t>& Indices() { return indices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }

    // The texture table: slot 0 is the graphic's main texture (possibly none). TextureSlot adds a texture
    // (or finds it) and gives its slot.
    void SetTexture(uint8_t slot, std::shared_ptr<const Texture> texture);
    uint8_t TextureSlot(const std::shared_ptr<const Texture>& texture);
    const std::vector<std::shared_ptr<const Texture>>& Textures() const { return textures_; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<std::shared_ptr<const Texture>> textures_{nullptr};
};

}  // namespace engine::ui
