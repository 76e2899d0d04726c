/*
 * Keeps each node's placement as local position, rotation and scale, and derives the world matrix
 * from them on demand. Setters change a local value and mark the cached matrix stale down the
 * subtree; readers rebuild it by recursing up through the parents, whose links live in Node.
 * RectTransform adds a layout step: its local x and y follow from anchors, pivot and the parent's
 * rectangle, so changing one of those runs Relayout, which repositions rectangle children too.
 */
#include "engine/core/transform.h"

#include "engine/core/node.h"

namespace engine {

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    InvalidateWorld();
}

void Transform::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    InvalidateWorld();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    InvalidateWorld();
}

void Transform::InvalidateWorld() {
    // A stale node's subtree is stale already: computing a child's matrix refreshes its parent's first.
    if (worldDirty_) return;
    worldDirty_ = true;
    if (Node* n = GetNode()) {
        for (const auto& child : n->Children()) child->GetTransform()->InvalidateWorld();
    }
}

// Returns a reference to the cache, so a later recomputation changes what the caller sees. A clean
// flag is believed without looking at the parents, which is why a write to a local field must be
// followed by InvalidateWorld. With unit scales and no rotation, a parent at x = 10 and a child at
// local x = 5 give world x = 15.
const Affine2D& Transform::LocalToWorld() const {
    if (worldDirty_) {
        Affine2D local = Affine2D::TRS(localPosition_, localRotation_, localScale_);
        Transform* parent = Parent();
        world_ = parent ? parent->LocalToWorld() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

Vector3 Transform::Position() const {
    const Affine2D& m = LocalToWorld();
    return {m.tx, m.ty, m.tz};
}

void Transform::SetPosition(Vector3 world) {
    Transform* parent = Parent();
    // SetLocalPosition is virtual: on a RectTransform it also updates the anchored position, so
    // the next layout keeps the new place.
    SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

// Sums degrees up the hierarchy without wrapping: 270 under a parent at 180 reads as 450.
float Transform::Rotation() const {
    float r = localRotation_;
    for (Transform* p = Parent(); p; p = p->Parent()) r += p->localRotation_;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    Transform* parent = Parent();
    SetLocalRotation(parent ? worldDegrees - parent->Rotation() : worldDegrees);
}

Vector3 Transform::LossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = Parent(); p; p = p->Parent()) s = Vector3::Scale(s, p->localScale_);
    return s;
}

Transform* Transform::Parent() const {
    Node* n = GetNode();
    return n && n->Parent() ? n->Parent()->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (Node* n = GetNode()) n->SetParent(parent ? parent->GetNode() : nullptr, worldPositionStays);
}

int Transform::ChildCount() const { return GetNode() ? GetNode()->ChildCount() : 0; }

Transform* Transform::GetChild(int index) const {
    Node* child = GetNode() ? GetNode()->GetChild(index) : nullptr;
    return child ? child->GetTransform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    Node* found = GetNode() ? GetNode()->FindChild(path) : nullptr;
    return found ? found->GetTransform() : nullptr;
}

int Transform::GetSiblingIndex() const { return GetNode() ? GetNode()->SiblingIndex() : 0; }
void Transform::SetSiblingIndex(int index) {
    if (GetNode()) GetNode()->SetSiblingIndex(index);
}
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
// The index lies far beyond any realistic child count, so this depends on Node accepting one past
// the last child.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// ---- RectTransform ----

Vector2 RectTransform::ParentSize() const {
    if (auto* rect = dynamic_cast<RectTransform*>(Parent())) return rect->GetRect().Size();
    return {};
}

Rect RectTransform::GetRect() const {
    Vector2 size;
    auto* parent = dynamic_cast<RectTransform*>(Parent());
    if (!parent && hasRootSize_) {
        size = rootSize_;  // a canvas: the screen decides its size
    } else {
        Vector2 parentSize = parent ? parent->GetRect().Size() : Vector2{};
        size = Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::Relayout() {
    auto* parent = dynamic_cast<RectTransform*>(Parent());
    if (parent) {
        Rect pr = parent->GetRect();
        // The reference point lies between the anchors at the pivot's fraction. For a parent
        // spanning -200 to 200 and both anchors at 0, it is -200, so an anchored x of 30 gives
        // local x -170.
        Vector2 anchor = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
        Vector2 ref = pr.Min() + Vector2::Scale(pr.Size(), anchor);
        localPosition_.x = ref.x + anchoredPosition_.x;
        localPosition_.y = ref.y + anchoredPosition_.y;
    } else {
        localPosition_.x = anchoredPosition_.x;
        localPosition_.y = anchoredPosition_.y;
    }
    InvalidateWorld();
    if (Node* n = GetNode()) {
        // Layout makes its own walk because InvalidateWorld stops at nodes that are already stale.
        for (const auto& child : n->Children()) {
            if (auto* rt = dynamic_cast<RectTransform*>(child->GetTransform())) rt->Relayout();
        }
    }
}

// Inverse of the step in Relayout: local x -170 against a reference of -200 stores an anchored x
// of 30. Children need no relayout, since moving a rectangle leaves its size and pivot alone.
void RectTransform::SetLocalPosition(Vector3 p) {
    auto* parent = dynamic_cast<RectTransform*>(Parent());
    Vector2 ref{};
    if (parent) {
        Rect pr = parent->GetRect();
        Vector2 anchor = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
        ref = pr.Min() + Vector2::Scale(pr.Size(), anchor);
    }
    anchoredPosition_ = Vector2{p.x, p.y} - ref;
    localPosition_ = p;
    InvalidateWorld();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    anchorMin_ = v;
    Relayout();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    anchorMax_ = v;
    Relayout();
}
void RectTransform::SetPivot(Vector2 v) {
    pivot_ = v;
    Relayout();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    anchoredPosition_ = v;
    Relayout();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    sizeDelta_ = v;
    Relayout();
}
void RectTransform::SetRootSize(Vector2 size) {
    rootSize_ = size;
    hasRootSize_ = true;
    Relayout();
}

Vector2 RectTransform::OffsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
Vector2 RectTransform::OffsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - OffsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::One() - pivot_);
    Relayout();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - OffsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    Relayout();
}

// Solves GetRect's size formula for the delta: 220 wanted in a parent 400 wide with an anchor span
// of 0.5 stores 20. An axis other than 0 means y.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vector2 parentSize = ParentSize();
    if (axis == 0) {
        sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    } else {
        sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    }
    Relayout();
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    Rect r = GetRect();
    const Affine2D& m = LocalToWorld();
    corners[0] = m.MultiplyPoint({r.xMin(), r.yMin(), 0});
    corners[1] = m.MultiplyPoint({r.xMin(), r.yMax(), 0});
    corners[2] = m.MultiplyPoint({r.xMax(), r.yMax(), 0});
    corners[3] = m.MultiplyPoint({r.xMax(), r.yMin(), 0});
}

}  // namespace engine
