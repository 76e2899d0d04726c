#pragma once
// MeshEffect: a component that edits the mesh of the graphic on its node after the graphic generated it.
// Shadow draws a copy of the mesh under it, offset and in one colour; Outline draws four such copies around it.
//
// Subclasses that override OnEnable or OnDisable call this class's too.

#include "engine/core/math.h"
#include "engine/core/registration.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/vertex_helper.h"

namespace engine::ui {

class Graphic;

class MeshEffect : public UIBehaviour {
public:
    virtual void ModifyMesh(VertexHelper& vh) = 0;
    // The graphic on the same node, or null.
    Graphic* GetGraphic() const;
    // Asks the graphic to rebuild its mesh (call after changing a setting).
    void SetGraphicDirty();

    static void Register(Registration<MeshEffect>& r);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class Shadow : public MeshEffect {
public:
    Color EffectColor() const { return effectColor_; }
    void SetEffectColor(Color color);
    Vector2 EffectDistance() const { return effectDistance_; }
    void SetEffectDistance(Vector2 distance);
    bool UseGraphicAlpha() const { return useGraphicAlpha_; }
    void SetUseGraphicAlpha(bool use);

    void ModifyMesh(VertexHelper& vh) override;

    static void Register(Registration<Shadow>& r);

protected:
    // Appends a copy of vertices [start, end) moved by `offset` in the effect colour; copies the triangles
    // that use them. The copies are drawn first, under the original.
    void AddShadowCopy(VertexHelper& vh, Vector2 offset, int originalCount, int originalIndexCount) const;

    Color effectColor_{0, 0, 0, 0.5f};
    Vector2 effectDistance_{1, -1};
    bool useGraphicAlpha_ = true;
};

class Outline : public Shadow {
public:
    void ModifyMesh(VertexHelper& vh) override;

    static void Register(Registration<Outline>& r);
};

}  // namespace engine::ui
