#pragma once
// Graphic: the base of everything a canvas draws (Image, Text). It has a colour, can be a raycast target for
// pointers, and generates a mesh over its UI rectangle; mesh effects on the same node (MeshEffect) edit the
// mesh before it is drawn. The mesh is rebuilt when something marks it dirty or the rectangle changes size.
//
// A second colour, the tint, multiplies the colour when drawing; the button transitions fade it
// (CrossFadeColor), so what code sets with SetColor is kept.

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/registration.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween.h"
#include "engine/ui/material.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/vertex_helper.h"

namespace engine {
class Texture;
}

namespace engine::ui {

class Canvas;

class Graphic : public UIBehaviour {
public:
    Graphic() = default;
    Graphic(const Graphic& other);
    ~Graphic() override;

    Color GetColor() const { return color_; }
    virtual void SetColor(Color color);
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }
    // Clipped by the rectangle masks above it (MaskableGraphic may switch it off).
    virtual bool Maskable() const { return true; }
    // Shown only outside the rectangle masks that clip it (a hole in a mask). Asked only of a clipped graphic.
    virtual bool InvertsMask() const { return false; }

    // The nearest enabled canvas above the node.
    Canvas* GetCanvas() const;
    // The picture slot 0 of the mesh samples; none draws the vertex colours alone.
    virtual std::shared_ptr<const Texture> MainTexture() const { return nullptr; }

    void SetVerticesDirty() { dirty_ = true; }
    void SetAllDirty() { dirty_ = true; }
    // The rectangle the mesh covers, in the node's local space.
    Rect GetPixelAdjustedRect() const;

    // True when `screen` falls on the graphic's rectangle (and on its shape, see IsRaycastLocationValid).
    bool Raycast(Vector2 screen, const Affine2D& canvasToScreen) const;
    // `local` is inside the rectangle; subclasses may refuse parts of it.
    virtual bool IsRaycastLocationValid(Vector2 /*local*/) const { return true; }

    // The material it draws with; null is the default one.
    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    Color TintColor() const { return tint_; }
    // Fades the tint to `target` (only its colour channels unless `useAlpha`) over `duration` seconds.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // The mesh, rebuilt first when it is out of date.
    const VertexHelper& GetMesh();
    void Rebuild();
    // The mesh for code that edits it after it was generated (a glyph shear); the edit shows once
    // UpdateGeometry is called, and lasts until the mesh is next rebuilt.
    VertexHelper& MutableMesh() {
        GetMesh();
        return mesh_;
    }
    void UpdateGeometry() { batchesDirty_ = true; }
    // Draws the mesh through the renderer's current view; `alpha` (the canvas groups') multiplies it.
    virtual void Draw(render::Renderer& renderer, float alpha);

    static void Register(Registration<Graphic>& r);

protected:
    // Fills `vh` (already cleared, slot 0 holding MainTexture()); the base draws the rectangle in the colour.
    virtual void OnPopulateMesh(VertexHelper& vh);
    // True when something the mesh was built from has changed behind the graphic's back (a sprite unloaded).
    virtual bool MeshOutdated() const { return false; }
    void OnEnable() override;
    // Lets the mesh go (it is built again when enabled): it may hold a texture since replaced, as a glyph
    // page's smaller one after the page grew.
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }

    Color color_ = Color::White();
    bool raycastTarget_ = true;

private:
    struct Batch {
        std::shared_ptr<const Texture> texture;
        std::vector<render::Vertex> vertices;
        std::vector<uint32_t> indices;
    };
    void BuildBatches(Color multiplier);
    void DrawGrey(render::Renderer& renderer, const Batch& batch, float amount, const Affine2D& toWorld);
    void SetTint(Color tint) { tint_ = tint; }

    VertexHelper mesh_;
    bool dirty_ = true;
    Rect builtRect_{};
    std::vector<Batch> batches_;
    bool batchesDirty_ = true;
    Color builtMultiplier_{-1, -1, -1, -1};
    Color tint_ = Color::White();
    tween::Tween fade_;
    std::shared_ptr<Material> material_;
    std::vector<render::Vertex> greyVertices_;  // reused while a grey material draws
};

// A graphic that rectangle masks may clip (the base of Image and Text).
class MaskableGraphic : public Graphic {
public:
    bool Maskable() const override { return maskable_; }
    void SetMaskable(bool maskable) { maskable_ = maskable; }

    static void Register(Registration<MaskableGraphic>& r);

protected:
    bool maskable_ = true;
};

}  // namespace engine::ui
