#pragma once
// Transform (position, rotation about the screen axis, scale) and RectTransform (UI rectangles laid out
// against the parent's rectangle). Every node has exactly one of them, as its first component.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform&) = default;

    Vector3 LocalPosition() const { return localPosition_; }
    virtual void SetLocalPosition(Vector3 p);
    float LocalRotation() const { return localRotation_; }  // degrees, counter-clockwise
    void SetLocalRotation(float degrees);
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    // The product of the scales up the hierarchy (ignores skew from rotated non-uniform parents).
    Vector3 LossyScale() const;

    const Affine2D& LocalToWorld() const;
    Affine2D WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().MultiplyPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocal().MultiplyPoint(world); }

    Transform* Parent() const;
    // Re-parents the node; with worldPositionStays the world placement is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();

    // Marks this transform's world matrix (and its subtree's) stale.
    void InvalidateWorld();

protected:
    virtual void OnParentChanged() {}
    friend class Node;

    Vector3 localPosition_{};
    float localRotation_ = 0;
    Vector3 localScale_{1, 1, 1};

private:
    mutable Affine2D world_{};
    mutable bool worldDirty_ = true;
};

class RectTransform : public Transform {
public:
    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    // The pivot's offset from the anchor reference point.
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 v);
    // The size beyond the anchors' span: equal to the size when both anchors meet.
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);

    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 v);

    // The rectangle in local space (pivot at the origin), from the parent's rectangle.
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().Size(); }
    // Sets the size along one axis (0 = x, 1 = y), keeping anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // The four corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vector3 corners[4]) const;

    // The size a root rectangle (one with no rectangle parent) lays out against, such as a canvas.
    void SetRootSize(Vector2 size);
    void SetLocalPosition(Vector3 p) override;

private:
    void Relayout();
    Vector2 ParentSize() const;
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100, 100};
    Vector2 rootSize_{0, 0};
    bool hasRootSize_ = false;

protected:
    void OnParentChanged() override { Relayout(); }
    friend class Node;
};

}  // namespace engine
