/*
 * Builds a mesh over a UI rectangle and draws it in two cached stages. GetMesh rebuilds the mesh
 * when it is dirty, outdated or its rectangle changed; Draw then splits it into batches by texture
 * slot, with tint and alpha multiplied into the vertex colours, and repeats that only when the
 * mesh or the multiplier changed. A tint fade therefore redoes the batches but not the mesh. A
 * grey material adds a pass over each batch, and Raycast tests pointers against the same
 * rectangle.
 */
#include "engine/ui/graphic.h"

#include <cmath>

#include "engine/bundle/texture.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/mesh_effect.h"

namespace engine::ui {

// Only settings are copied, with the tint as it stands. Mesh and batches start empty and dirty,
// and a running fade stays with the original.
Graphic::Graphic(const Graphic& other)
    : UIBehaviour(other),
      color_(other.color_),
      raycastTarget_(other.raycastTarget_),
      tint_(other.tint_),
      material_(other.material_) {}

Graphic::~Graphic() = default;

void Graphic::SetColor(Color color) {
    if (color == color_) return;
    color_ = color;
    // The colour is baked into the vertices, so the mesh has to be built again.
    SetVerticesDirty();
}

Canvas* Graphic::GetCanvas() const { return Canvas::Of(GetNode()); }

Rect Graphic::GetPixelAdjustedRect() const {
    RectTransform* rt = GetRectTransform();
    return rt ? rt->GetRect() : Rect{};
}

bool Graphic::Raycast(Vector2 screen, const Affine2D& canvasToScreen) const {
    RectTransform* rt = GetRectTransform();
    if (!rt) return false;
    const Affine2D toScreen = canvasToScreen * rt->LocalToWorld();
    // A determinant near zero, as with a scale of 0 on one axis, has no usable inverse.
    if (std::fabs(toScreen.a * toScreen.d - toScreen.b * toScreen.c) < 1e-12f) return false;  // collapsed
    // The point goes into local space rather than the rectangle to the screen, so rotated and
    // scaled graphics are hit exactly.
    const Vector2 local = Vector2(toScreen.Inverse().MultiplyPoint(screen));
    return rt->GetRect().Contains(local) && IsRaycastLocationValid(local);
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    if (!useAlpha) target.a = tint_.a;
    // Two fades at once would both write the tint.
    fade_.Kill();
    // With no time to fade, or while inactive, the tint jumps straight to the target.
    if (duration <= 0 || !IsActiveAndEnabled()) {
        tint_ = target;
        return;
    }
    Ptr<Graphic> self(this);
    // Each step writes only tint_; Draw sees the multiplier differ and rebuilds the batches.
    fade_ = tween::To([self] { return self->tint_; }, [self](Color c) { self->SetTint(c); }, target, duration)
                .SetTarget(this)
                .SetEase(tween::Ease::Linear)
                .SetUpdate(ignoreTimeScale);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // Starting from the present tint makes a colour fade in progress end at the colour it has
    // reached.
    Color target = tint_;
    target.a = alpha;
    CrossFadeColor(target, duration, ignoreTimeScale, true);
}

void Graphic::OnEnable() {
    UIBehaviour::OnEnable();
    SetAllDirty();
}

void Graphic::OnDisable() {
    mesh_.Clear();
    batches_.clear();
    // Goes with the clearing above: without it GetMesh could hand out the emptied mesh as current.
    dirty_ = true;
    UIBehaviour::OnDisable();
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    const Rect r = GetPixelAdjustedRect();
    // v runs against y: the yMax corners take 0 and the yMin corners 1.
    const UIVertex quad[4] = {
        {{r.xMin(), r.yMin()}, color_, {0, 1}},
        {{r.xMin(), r.yMax()}, color_, {0, 0}},
        {{r.xMax(), r.yMax()}, color_, {1, 0}},
        {{r.xMax(), r.yMin()}, color_, {1, 1}},
    };
    vh.AddQuad(quad);
}

void Graphic::Rebuild() {
    mesh_.Clear();
    // Slot 0 has to be set before OnPopulateMesh, which counts on it; the effects come last, as
    // they edit the finished mesh.
    mesh_.SetTexture(0, MainTexture());
    OnPopulateMesh(mesh_);
    if (Node* node = GetNode()) {
        for (MeshEffect* effect : node->GetComponents<MeshEffect>()) {
            if (effect->IsActiveAndEnabled()) effect->ModifyMesh(mesh_);
        }
    }
    builtRect_ = GetPixelAdjustedRect();
    dirty_ = false;
    batchesDirty_ = true;
}

const VertexHelper& Graphic::GetMesh() {
    // Comparing the whole rectangle also catches a shift at the same size.
    if (dirty_ || MeshOutdated() || GetPixelAdjustedRect() != builtRect_) Rebuild();
    return mesh_;
}

void Graphic::BuildBatches(Color multiplier) {
    batches_.clear();
    const auto& vertices = mesh_.Vertices();
    const auto& indices = mesh_.Indices();
    const auto& textures = mesh_.Textures();
    // One batch per texture slot, in the order the slots first appear, each with its own vertices.
    std::vector<int> batchOfSlot(textures.size(), -1);
    // remap gives a vertex's index within its batch, and remapBatch says which batch that index
    // belongs to. If vertices 4, 5 and 6 open a batch, they become 0, 1 and 2; a vertex used by
    // two batches is copied into both.
    std::vector<uint32_t> remap(vertices.size(), UINT32_MAX);
    std::vector<int> remapBatch(vertices.size(), -1);
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        // The first vertex's slot decides for the whole triangle.
        const uint8_t slot = vertices[indices[t]].slot;
        if (slot >= textures.size()) continue;
        if (batchOfSlot[slot] < 0) {
            batchOfSlot[slot] = static_cast<int>(batches_.size());
            batches_.push_back({textures[slot], {}, {}});
        }
        const int b = batchOfSlot[slot];
        Batch& batch = batches_[static_cast<size_t>(b)];
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t i = indices[t + k];
            if (remapBatch[i] != b) {
                remapBatch[i] = b;
                remap[i] = static_cast<uint32_t>(batch.vertices.size());
                const UIVertex& v = vertices[i];
                batch.vertices.push_back({Vector2(v.position), render::Color32::From(v.color * multiplier), v.uv});
            }
            batch.indices.push_back(remap[i]);
        }
    }
    builtMultiplier_ = multiplier;
    batchesDirty_ = false;
}

void Graphic::Draw(render::Renderer& renderer, float alpha) {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    // Called for its rebuild, which marks the batches dirty; it must come before the test below.
    GetMesh();
    Color multiplier = tint_;
    multiplier.a *= alpha;
    if (multiplier.a <= 0) return;
    if (batchesDirty_ || multiplier != builtMultiplier_) BuildBatches(multiplier);
    // Batches stay in local space, so moving the node needs no new ones.
    const Affine2D& toWorld = rt->LocalToWorld();
    const float grey = material_ ? material_->GrayscaleAmount() : 0.f;
    for (const Batch& b : batches_) {
        // At 0.3 the colour picture is drawn first and the grey one over it at 30% of its alpha;
        // at 1 only the grey one is drawn.
        if (grey < 1) renderer.DrawMesh(b.texture.get(), b.vertices, b.indices, toWorld);
        if (grey > 0) DrawGrey(renderer, b, grey, toWorld);
    }
}

// The grey-scale shader's stand-in: the grey twin of the picture, with grey vertex colours, over the colour
// picture at the effect's amount (alone when fully grey).
void Graphic::DrawGrey(render::Renderer& renderer, const Batch& batch, float amount, const Affine2D& toWorld) {
    std::shared_ptr<const Texture> twin = batch.texture ? GrayscaleTwin(renderer, batch.texture) : nullptr;
    // Without a twin the colour picture has to do. Below 1 Draw has already drawn it, so it is
    // drawn here only at full grey.
    if (batch.texture && !twin) {
        if (amount >= 1) renderer.DrawMesh(batch.texture.get(), batch.vertices, batch.indices, toWorld);
        return;
    }
    // Works on a copy, since the batch keeps its colours for later frames.
    greyVertices_.assign(batch.vertices.begin(), batch.vertices.end());
    for (render::Vertex& v : greyVertices_) {
        const auto l = static_cast<uint8_t>(std::lround(Luminance(v.color.r, v.color.g, v.color.b)));
        v.color = {l, l, l, static_cast<uint8_t>(std::lround(v.color.a * amount))};
    }
    renderer.DrawMesh(twin.get(), greyVertices_, batch.indices, toWorld);
}

void Graphic::Register(Registration<Graphic>& r) {
    r.Base<UIBehaviour>();
    // Goes through the setter so that a change dirties the mesh; raycastTarget is no part of the
    // mesh and can be a plain field.
    r.Property("color", &Graphic::GetColor, &Graphic::SetColor);
    r.Field("raycastTarget", &Graphic::raycastTarget_);
}

void MaskableGraphic::Register(Registration<MaskableGraphic>& r) {
    r.Base<Graphic>();
    r.Field("maskable", &MaskableGraphic::maskable_);
}

}  // namespace engine::ui

ENGINE_REGISTER_COMPONENT(engine::ui::Graphic);
ENGINE_REGISTER_COMPONENT(engine::ui::MaskableGraphic);
