#pragma once
// Mesh effects for screen templates:
//   UIMirror                squeezes the graphic into its left (bottom) half and mirrors it into the other
//   UIFlip                  mirrors the graphic about its rectangle's centre
//   GlyphVerticesTransfer   shears a label's glyphs: each vertex rises by `_offset` times its x

#include <array>

#include "engine/core/registration.h"
#include "engine/ui/mesh_effect.h"

namespace App::UI::Utility {

class UIMirror : public engine::ui::MeshEffect {
public:
    UIMirror() = default;
    void ModifyMesh(engine::ui::VertexHelper& vh) override;

    static void Register(engine::Registration<UIMirror>& r);

private:
    // Mirrors along one axis (0 x, 1 y): the source squeezed into the lower half, a mirrored copy added.
    void Mirror(engine::ui::VertexHelper& vh, int axis);

    bool _horizontal = false;
    bool _vertical = false;
    std::array<engine::ui::UIVertex, 4> _quad{};
    int _quadIndex = 0;
};

class UIFlip : public engine::ui::MeshEffect {
public:
    bool horizontal() const { return _horizontal; }
    void SetHorizontal(bool on);
    bool vertical() const { return _veritical; }
    void SetVertical(bool on);

    void ModifyMesh(engine::ui::VertexHelper& vh) override;

    static void Register(engine::Registration<UIFlip>& r);

private:
    bool _horizontal = false;
    bool _veritical = false;
};

// A mesh effect rather than a per-frame pass: the shear is applied whenever the label builds its mesh, so it
// never accumulates and costs nothing while the text stands still.
class GlyphVerticesTransfer : public engine::ui::MeshEffect {
public:
    void ModifyMesh(engine::ui::VertexHelper& vh) override;

    static void Register(engine::Registration<GlyphVerticesTransfer>& r);

private:
    float _offset = 0.2f;
};

}  // namespace App::UI::Utility
