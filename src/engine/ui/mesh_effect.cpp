/*
 * Adds shadow and outline copies to a graphic's generated mesh. Changing a setting, enabling or
 * disabling marks the graphic dirty, and ModifyMesh then works on the new mesh. Both effects build
 * on AddShadowCopy, which relies on the originals staying at the end of the vertex and index
 * lists.
 */
#include "engine/ui/mesh_effect.h"

#include <vector>

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

Graphic* MeshEffect::GetGraphic() const { return GetNode() ? GetNode()->GetComponent<Graphic>() : nullptr; }

void MeshEffect::SetGraphicDirty() {
    if (Graphic* g = GetGraphic()) g->SetVerticesDirty();
}

void MeshEffect::OnEnable() {
    UIBehaviour::OnEnable();
    SetGraphicDirty();
}

void MeshEffect::OnDisable() {
    UIBehaviour::OnDisable();
    // The rebuild removes the effect, since ModifyMesh does nothing while the component is
    // inactive.
    SetGraphicDirty();
}

void MeshEffect::Register(Registration<MeshEffect>& r) { r.Base<UIBehaviour>(); }

void Shadow::SetEffectColor(Color color) {
    effectColor_ = color;
    SetGraphicDirty();
}

void Shadow::SetEffectDistance(Vector2 distance) {
    effectDistance_ = distance;
    SetGraphicDirty();
}

void Shadow::SetUseGraphicAlpha(bool use) {
    useGraphicAlpha_ = use;
    SetGraphicDirty();
}

void Shadow::AddShadowCopy(VertexHelper& vh, Vector2 offset, int originalCount, int originalIndexCount) const {
    auto& vertices = vh.Vertices();
    auto& indices = vh.Indices();
    // The copies go in front, so they draw first: shift every existing index past them.
    std::vector<UIVertex> copies;
    copies.reserve(static_cast<size_t>(originalCount));
    // Earlier copies sit in front, so the originals are the last originalCount vertices.
    const size_t originalsStart = vertices.size() - static_cast<size_t>(originalCount);
    for (size_t i = originalsStart; i < vertices.size(); ++i) {
        UIVertex v = vertices[i];
        v.position.x += offset.x;
        v.position.y += offset.y;
        Color c = effectColor_;
        if (useGraphicAlpha_) c.a *= v.color.a;
        v.color = c;
        copies.push_back(v);
    }
    const auto shift = static_cast<uint32_t>(originalCount);
    // Must be taken before the shift below, while the indices still match the old positions. In an
    // outline's second pass over one quad, originals 4 to 7 become 0 to 3 for the copy, and every
    // existing index moves up by 4.
    std::vector<uint32_t> copyIndices(indices.end() - originalIndexCount, indices.end());
    for (uint32_t& i : indices) i += shift;
    for (uint32_t& i : copyIndices) i -= static_cast<uint32_t>(originalsStart);  // into the copies
    vertices.insert(vertices.begin(), copies.begin(), copies.end());
    indices.insert(indices.begin(), copyIndices.begin(), copyIndices.end());
}

void Shadow::ModifyMesh(VertexHelper& vh) {
    if (!IsActiveAndEnabled() || vh.VertexCount() == 0) return;
    // Takes the whole mesh as it stands, including copies added by an effect that ran before.
    AddShadowCopy(vh, effectDistance_, vh.VertexCount(), vh.IndexCount());
}

void Outline::ModifyMesh(VertexHelper& vh) {
    if (!IsActiveAndEnabled() || vh.VertexCount() == 0) return;
    // Both counts are read once, before the loop, because each pass enlarges the mesh. Four
    // vertices end as 20; with fresh counts the copies would be copied too, giving 64.
    const int count = vh.VertexCount();
    const int indexCount = vh.IndexCount();
    const Vector2 d = effectDistance_;
    const Vector2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    for (const Vector2& o : offsets) AddShadowCopy(vh, o, count, indexCount);
}

void Shadow::Register(Registration<Shadow>& r) {
    r.Base<MeshEffect>();
    r.Field("effectColor", &Shadow::effectColor_);
    r.Field("effectDistance", &Shadow::effectDistance_);
    r.Field("useGraphicAlpha", &Shadow::useGraphicAlpha_);
}

void Outline::Register(Registration<Outline>& r) { r.Base<Shadow>(); }

}  // namespace engine::ui

ENGINE_REGISTER_COMPONENT(engine::ui::Shadow);
ENGINE_REGISTER_COMPONENT(engine::ui::Outline);
ENGINE_REGISTER_COMPONENT(engine::ui::MeshEffect);
