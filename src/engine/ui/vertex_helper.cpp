/*
 * Collects a mesh as vertices, triangle indices and a texture table, where each vertex refers to
 * its texture by slot.
 */
#include "engine/ui/vertex_helper.h"

#include <stdexcept>

#include "engine/bundle/texture.h"

namespace engine::ui {

void VertexHelper::Clear() {
    vertices_.clear();
    indices_.clear();
    // Slot 0 must survive a clear, because vertices use it by default.
    textures_.assign(1, nullptr);
}

void VertexHelper::AddVert(Vector3 position, Color color, Vector2 uv, uint8_t slot) {
    vertices_.push_back({position, color, uv, slot});
}

void VertexHelper::AddTriangle(int a, int b, int c) {
    indices_.push_back(static_cast<uint32_t>(a));
    indices_.push_back(static_cast<uint32_t>(b));
    indices_.push_back(static_cast<uint32_t>(c));
}

void VertexHelper::AddQuad(const UIVertex quad[4]) {
    // Taken before the push, so the indices are offset past earlier vertices: with 8 present, the
    // triangles are 8, 9, 10 and 10, 11, 8.
    const int first = VertexCount();
    for (int i = 0; i < 4; ++i) vertices_.push_back(quad[i]);
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first + 2, first + 3, first);
}

void VertexHelper::SetTexture(uint8_t slot, std::shared_ptr<const Texture> texture) {
    // Slots skipped by the growth hold null.
    if (slot >= textures_.size()) textures_.resize(static_cast<size_t>(slot) + 1);
    textures_[slot] = std::move(texture);
}

uint8_t VertexHelper::TextureSlot(const std::shared_ptr<const Texture>& texture) {
    for (size_t i = 0; i < textures_.size(); ++i) {
        if (textures_[i] == texture) return static_cast<uint8_t>(i);
    }
    // Checked only after the search, so a full table still finds textures it already holds.
    if (textures_.size() >= 255) throw std::length_error("a UI mesh samples at most 255 textures");
    textures_.push_back(texture);
    return static_cast<uint8_t>(textures_.size() - 1);
}

}  // namespace engine::ui
