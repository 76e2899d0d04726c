/*
 * Moves tween values in and out of a transform property, packing each property into a Vector3 so
 * one tween type can serve them all. Both directions switch on the same property, so the packing
 * in one must match the unpacking in the other. The target is fetched afresh on each call, and a
 * destroyed one throws TargetDestroyed before anything is read or written.
 */
#include "engine/tween/tweeners.h"

namespace engine::tween::detail {

Vector3 TransformCore::Read() {
    Transform& t = Get();
    switch (property_) {
        case TransformProperty::Position:
            return t.Position();
        case TransformProperty::LocalPosition:
        // The whole local position is returned, but Write takes only the matching axis: a LocalY
        // value travels in y, not in x.
        case TransformProperty::LocalX:
        case TransformProperty::LocalY:
            return t.LocalPosition();
        case TransformProperty::Scale:
            return t.LocalScale();
        case TransformProperty::Rotation:
            return {t.Rotation(), 0, 0};
        case TransformProperty::LocalRotation:
            return {t.LocalRotation(), 0, 0};
        case TransformProperty::AnchoredPosition:
            // The cast is unchecked, so the two rectangle properties need a target that really is
            // a RectTransform.
            return static_cast<RectTransform&>(t).AnchoredPosition();
        case TransformProperty::SizeDelta:
            return static_cast<RectTransform&>(t).SizeDelta();
    }
    return {};
}

void TransformCore::Write(const Vector3& v) {
    Transform& t = Get();
    switch (property_) {
        case TransformProperty::Position:
            t.SetPosition(v);
            break;
        case TransformProperty::LocalPosition:
            t.SetLocalPosition(v);
            break;
        case TransformProperty::LocalX: {
            // Only the one axis: another tween may be moving the others.
            Vector3 p = t.LocalPosition();
            p.x = v.x;
            t.SetLocalPosition(p);
            break;
        }
        case TransformProperty::LocalY: {
            Vector3 p = t.LocalPosition();
            p.y = v.y;
            t.SetLocalPosition(p);
            break;
        }
        case TransformProperty::Scale:
            t.SetLocalScale(v);
            break;
        case TransformProperty::Rotation:
            t.SetRotation(v.x);
            break;
        case TransformProperty::LocalRotation:
            t.SetLocalRotation(v.x);
            break;
        case TransformProperty::AnchoredPosition:
            static_cast<RectTransform&>(t).SetAnchoredPosition(v.xy());
            break;
        case TransformProperty::SizeDelta:
            static_cast<RectTransform&>(t).SetSizeDelta(v.xy());
            break;
    }
}

}  // namespace engine::tween::detail
