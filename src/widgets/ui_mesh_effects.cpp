/*
 * Rewrites the vertices of a graphic while its mesh is being built. The mirror and the flip
 * reflect positions about the centre of the graphic's pixel-adjusted rectangle and leave the mesh
 * alone without a graphic; the shear needs only the vertices themselves. Only the mirror adds
 * geometry.
 */
#include "widgets/ui_mesh_effects.h"

#include "engine/core/registry.h"
#include "engine/ui/graphic.h"

namespace App::UI::Utility {

using engine::ui::UIVertex;
using engine::ui::VertexHelper;

namespace {

// Returns a reference so that callers can assign through it; 0 picks x and any other value y.
float& Along(engine::Vector3& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

void UIMirror::Mirror(VertexHelper& vh, int axis) {
    const engine::ui::Graphic* graphic = GetGraphic();
    if (!graphic) return;
    const engine::Rect rect = graphic->GetPixelAdjustedRect();
    const float min = axis == 0 ? rect.xMin() : rect.yMin();
    const float centre = min + (axis == 0 ? rect.width : rect.height) / 2;
    _quadIndex = 0;
    // The count is taken before quads are added, so the loop never mirrors its own copies.
    const int count = vh.VertexCount();
    for (int i = 0; i < count; ++i) {
        UIVertex v = vh.GetVertex(i);
        // Halves the distance to the lower edge. With a rectangle from 0 to 100, a vertex at 80
        // moves to 40 and its copy lands at 2 * 50 - 40 = 60.
        Along(v.position, axis) = (Along(v.position, axis) + min) * 0.5f;
        vh.SetVertex(i, v);
        UIVertex copy = v;
        Along(copy.position, axis) = 2 * centre - Along(v.position, axis);
        _quad[static_cast<size_t>(_quadIndex++)] = copy;
        // Four consecutive vertices are taken as one quad, so the mesh must hold its quads in that
        // order.
        if (_quadIndex == 4) {
            vh.AddQuad(_quad.data());
            _quadIndex = 0;
        }
    }
}

void UIMirror::ModifyMesh(VertexHelper& vh) {
    if (_horizontal) Mirror(vh, 0);
    // Runs on the result of the first pass, so with both flags one quad becomes two and then four.
    if (_vertical) Mirror(vh, 1);
}

void UIMirror::Register(engine::Registration<UIMirror>& r) {
    r.Base<engine::ui::MeshEffect>();
    r.Field("_horizontal", &UIMirror::_horizontal);
    r.Field("_vertical", &UIMirror::_vertical);
}

void UIFlip::SetHorizontal(bool on) {
    _horizontal = on;
    SetGraphicDirty();
}

void UIFlip::SetVertical(bool on) {
    _veritical = on;
    SetGraphicDirty();
}

void UIFlip::ModifyMesh(VertexHelper& vh) {
    const engine::ui::Graphic* graphic = GetGraphic();
    if (!graphic || (!_horizontal && !_veritical)) return;
    const engine::Rect rect = graphic->GetPixelAdjustedRect();
    for (UIVertex& v : vh.Vertices()) {
        // Reflects about the centre: in a rectangle from 10 to 110, x = 30 becomes 2 * 60 - 30 =
        // 90.
        if (_horizontal) v.position.x = 2 * (rect.xMin() + rect.width / 2) - v.position.x;
        if (_veritical) v.position.y = 2 * (rect.yMin() + rect.height / 2) - v.position.y;
    }
}

void UIFlip::Register(engine::Registration<UIFlip>& r) {
    r.Base<engine::ui::MeshEffect>();
    // The registered name has this spelling too, so data that sets the field by name has to match
    // it.
    r.Field("_horizontal", &UIFlip::_horizontal);
    r.Field("_veritical", &UIFlip::_veritical);
}

void GlyphVerticesTransfer::ModifyMesh(VertexHelper& vh) {
    // With an offset of 0.2, a vertex at x = 50 rises by 10 and one at x = -50 drops by 10; x = 0
    // stays put.
    for (UIVertex& v : vh.Vertices()) v.position.y += _offset * v.position.x;
}

void GlyphVerticesTransfer::Register(engine::Registration<GlyphVerticesTransfer>& r) {
    r.Base<engine::ui::MeshEffect>();
    r.Field("_offset", &GlyphVerticesTransfer::_offset);
}

}  // namespace App::UI::Utility

ENGINE_REGISTER_COMPONENT(App::UI::Utility::UIMirror);
ENGINE_REGISTER_COMPONENT(App::UI::Utility::UIFlip);
ENGINE_REGISTER_COMPONENT(App::UI::Utility::GlyphVerticesTransfer);
