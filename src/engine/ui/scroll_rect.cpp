/*
 * Moves a content rectangle within a view by drag, wheel, glide or normalised position. The view
 * and content bounds are cached in the view's local space, and CalculateOffset reads them to tell
 * how far a planned move would pull the content off an edge, so UpdateBounds has to run before it.
 * Drag events set the position directly, while LateUpdate samples their velocity and, once the
 * drag is over, springs back or glides. It ends by comparing with the previous frame's snapshot to
 * notify listeners.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/smooth_damp.h"
#include "engine/core/time.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine::ui {

namespace {

float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

// Copies the settings and the template's callbacks. Velocity, drag state, cached bounds and the
// listeners in valueChanged_ are not carried over, so a copy starts at rest.
ScrollRect::ScrollRect(const ScrollRect& other)
    : UIBehaviour(other),
      IInitializePotentialDragHandler(other),
      IBeginDragHandler(other),
      IDragHandler(other),
      IEndDragHandler(other),
      IScrollHandler(other),
      content_(other.content_),
      viewport_(other.viewport_),
      horizontal_(other.horizontal_),
      vertical_(other.vertical_),
      movementType_(other.movementType_),
      elasticity_(other.elasticity_),
      inertia_(other.inertia_),
      decelerationRate_(other.decelerationRate_),
      scrollSensitivity_(other.scrollSensitivity_),
      onValueChanged_(other.onValueChanged_) {}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport_.TryGet()) return v;
    return GetRectTransform();
}

void ScrollRect::OnEnable() {
    UIBehaviour::OnEnable();
    // The next LateUpdate then just records a snapshot: no change is reported and no velocity is
    // derived from a position that is out of date.
    havePrev_ = false;
}

void ScrollRect::OnDisable() {
    UIBehaviour::OnDisable();
    // A flag left set would make OnBeginDrag refuse the next drag and keep LateUpdate from
    // springing back or gliding.
    dragging_ = false;
    velocity_ = {};
}

// The axis-aligned box around the content's four corners in the view's local space, so rotated or
// scaled content is covered too. It is empty without content.
ScrollRect::Bounds ScrollRect::ContentBoundsInView() const {
    RectTransform* content = content_.TryGet();
    RectTransform* view = ViewRect();
    if (!content || !view) return {};
    Vector3 corners[4];
    content->GetWorldCorners(corners);
    const Affine2D toView = view->WorldToLocal();
    // Starts from a real corner; starting from zero would stretch the box to the view's origin.
    Bounds b{Vector2(toView.MultiplyPoint(corners[0])), Vector2(toView.MultiplyPoint(corners[0]))};
    for (const Vector3& c : corners) {
        const Vector2 p(toView.MultiplyPoint(c));
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = ViewRect();
    if (!view) return;
    const Rect r = view->GetRect();
    viewBounds_ = {r.Min(), r.Max()};
    contentBounds_ = ContentBoundsInView();
    RectTransform* content = content_.TryGet();
    if (!content) return;
    // Content smaller than the view is treated as filling it, placed by its pivot, so it rests there.
    Vector2 size = contentBounds_.Size();
    Vector2 centre = (contentBounds_.min + contentBounds_.max) * 0.5f;
    const Vector2 excess = viewBounds_.Size() - size;
    const Vector2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // Take a view from 0 to 100 and content from 0 to 40 with pivot 0: the excess is 60, the
        // centre moves from 20 to 20 + 30 = 50 and the size becomes 100. The bounds equal the
        // view's, so CalculateOffset sees no gap while the content sits at its pivot's side.
        if (Axis(excess, axis) > 0) {
            Axis(centre, axis) -= Axis(excess, axis) * (Axis(pivot, axis) - 0.5f);
            Axis(size, axis) = Axis(viewBounds_.Size(), axis);
        }
    }
    contentBounds_ = {centre - size * 0.5f, centre + size * 0.5f};
}

// The correction to add after moving the content by `delta` so that no gap shows at an edge. With
// a view from 0 to 100 and content from 0 to 300, a delta of 20 gives -20 and a delta of -230
// gives +30. Axes that may not scroll give 0, and gaps up to 0.001 are ignored so rounding does
// not set off a spring.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted) return offset;
    const Vector2 min = contentBounds_.min + delta, max = contentBounds_.max + delta;
    if (horizontal_) {
        const float maxOffset = viewBounds_.max.x - max.x, minOffset = viewBounds_.min.x - min.x;
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (vertical_) {
        const float maxOffset = viewBounds_.max.y - max.y, minOffset = viewBounds_.min.y - min.y;
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

// Grows ever more slowly and stays below the view size: with a view of 100, a stretch of 100 gives
// about 35 and one of 1000 about 85. The sign follows the stretch, and an empty view gives 0
// instead of a division by zero.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.f : 1.f);
}

// Keeps the current value on a locked axis and refreshes the bounds after a real move, so that
// later calculations see the content where it now is.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = content_.TryGet();
    if (!content) return;
    const Vector2 current = content->AnchoredPosition();
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (position == current) return;
    content->SetAnchoredPosition(position);
    UpdateBounds();
}

// Halts a glide even when no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* view = ViewRect();
    RectTransform* content = content_.TryGet();
    if (!IsActiveAndEnabled() || !view || !content || dragging_) return;
    UpdateBounds();
    // The conversion leaves its output alone when the view is collapsed, so this keeps the
    // previous drag's start point from being reused.
    pointerStartLocal_ = {};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.position, pointerStartLocal_);
    contentStartPosition_ = content->AnchoredPosition();
    dragging_ = true;
    dragPointer_ = e.pointerId;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* view = ViewRect();
    RectTransform* content = content_.TryGet();
    if (!dragging_ || e.pointerId != dragPointer_ || !IsActiveAndEnabled() || !view || !content) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.position, local)) return;
    UpdateBounds();
    // Measured from the drag's start, not added up per event, so neither rounding nor the rubber
    // band accumulates. CalculateOffset wants the step from the current position, because the
    // cached bounds describe the content there.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    const Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        // The offset has just put the content back on the edge; this lets it out again by the
        // damped amount. Dragged 100 past the left edge of a view 100 wide, the offset is -100 and
        // the content rests about 35 past the edge.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.Size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.Size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* content = content_.TryGet();
    if (!IsActiveAndEnabled() || !content || !ViewRect()) return;
    UpdateBounds();
    // A notch away from the user shows what lies above (or, scrolling only sideways, to the left).
    Vector2 delta{};
    // With both axes on, the wheel scrolls vertically.
    if (vertical_) {
        delta.y = -e.scrollDelta.y * scrollSensitivity_;
    } else if (horizontal_) {
        delta.x = e.scrollDelta.y * scrollSensitivity_;
    }
    Vector2 position = content->AnchoredPosition() + delta;
    // The wheel never stretches past an edge: it stops there.
    if (movementType_ != MovementType::Unrestricted) position += CalculateOffset(delta);
    // Otherwise LateUpdate would carry an old glide on from the new position.
    StopMovement();
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    // Another pointer's release does not end the drag. The velocity is kept, as the glide starts
    // from it.
    if (e.pointerId == dragPointer_) dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.TryGet();
    if (!content || !ViewRect()) return;
    UpdateBounds();
    const float dt = Time::UnscaledDeltaTime();
    const Vector2 offset = CalculateOffset({});
    // A frame without elapsed time moves nothing and would divide by zero in the velocity below.
    if (dt > 0) {
        if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
            Vector2 position = content->AnchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                float& v = Axis(velocity_, axis);
                if (movementType_ == MovementType::Elastic && Axis(offset, axis) != 0) {
                    const float from = Axis(position, axis);
                    // SmoothDamp updates the velocity through `v`, so the spring takes over the
                    // speed the drag ended with.
                    Axis(position, axis) = SmoothDamp(from, from + Axis(offset, axis), v, elasticity_, dt);
                    if (std::fabs(v) < 1) v = 0;
                } else if (inertia_) {
                    // Raising the rate to the elapsed time makes the slowdown independent of the
                    // frame rate: at 0.135 a second, 1000 units a second falls to about 367 after
                    // half a second.
                    v *= std::pow(decelerationRate_, dt);
                    if (std::fabs(v) < 1) v = 0;
                    Axis(position, axis) += v * dt;
                } else {
                    v = 0;
                }
            }
            if (movementType_ == MovementType::Clamped) {
                position += CalculateOffset(position - content->AnchoredPosition());
            }
            SetContentAnchoredPosition(position);
        }
        // prevPosition_ still holds the last frame's position here, so this has to run before
        // NotifyIfChanged. Blending evens out jerky input: a frame of 1/60 s takes over about a
        // sixth of the new velocity, one of 0.1 s or longer all of it.
        if (dragging_ && inertia_ && havePrev_) {
            const Vector2 newVelocity = (content->AnchoredPosition() - prevPosition_) / dt;
            velocity_ = Vector2::Lerp(velocity_, newVelocity, std::min(1.f, dt * 10));
        }
    }
    NotifyIfChanged();
}

void ScrollRect::NotifyIfChanged() {
    RectTransform* content = content_.TryGet();
    if (!content) return;
    const Vector2 position = content->AnchoredPosition();
    const bool changed = !havePrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
                         position != prevPosition_;
    const bool first = !havePrev_;
    // The snapshot is stored before listeners run, so a move made by a listener shows up as a
    // change in the next LateUpdate instead of being lost.
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    prevPosition_ = position;
    havePrev_ = true;
    if (changed && !first) {
        const Vector2 normalized = NormalizedPosition();
        onValueChanged_.Invoke();
        valueChanged_.Invoke(normalized);
    }
}

float ScrollRect::HorizontalNormalizedPosition() {
    UpdateBounds();
    // The length that can be scrolled. With a view from 0 to 100 and content from -50 to 250 it is
    // 200, and the position is 50 / 200 = 0.25. With nothing hidden there is no ratio, so the
    // result is 1 or 0 by the side the content is shifted to.
    const float hidden = contentBounds_.Size().x - viewBounds_.Size().x;
    if (hidden <= 0) return viewBounds_.min.x > contentBounds_.min.x ? 1.f : 0.f;
    return (viewBounds_.min.x - contentBounds_.min.x) / hidden;
}

float ScrollRect::VerticalNormalizedPosition() {
    UpdateBounds();
    const float hidden = contentBounds_.Size().y - viewBounds_.Size().y;
    if (hidden <= 0) return viewBounds_.min.y > contentBounds_.min.y ? 1.f : 0.f;
    return (viewBounds_.min.y - contentBounds_.min.y) / hidden;
}

Vector2 ScrollRect::NormalizedPosition() { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedAxis(p.x, 0);
    SetNormalizedAxis(p.y, 1);
}

// The inverse of the getters: 0.25 with 200 hidden puts the content's lower edge 50 before the
// view's. The value is not limited to 0..1. The position is written directly, so code can also
// move an axis that users may not scroll.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* content = content_.TryGet();
    if (!content || !ViewRect()) return;
    UpdateBounds();
    const float hidden = Axis(contentBounds_.Size(), axis) - Axis(viewBounds_.Size(), axis);
    const float wantedMin = Axis(viewBounds_.min, axis) - value * hidden;
    const float shift = wantedMin - Axis(contentBounds_.min, axis);
    if (std::fabs(shift) <= 0.01f) return;
    Vector2 position = content->AnchoredPosition();
    Axis(position, axis) += shift;
    content->SetAnchoredPosition(position);
    Axis(velocity_, axis) = 0;
    UpdateBounds();
}

void ScrollRect::Register(Registration<ScrollRect>& r) {
    r.Base<UIBehaviour>();
    r.Field("content", &ScrollRect::content_);
    r.Field("viewport", &ScrollRect::viewport_);
    r.Field("horizontal", &ScrollRect::horizontal_);
    r.Field("scrollSensitivity", &ScrollRect::scrollSensitivity_);
    r.Field("vertical", &ScrollRect::vertical_);
    r.Field("movementType", &ScrollRect::movementType_);
    r.Field("elasticity", &ScrollRect::elasticity_);
    r.Field("inertia", &ScrollRect::inertia_);
    r.Field("decelerationRate", &ScrollRect::decelerationRate_);
    r.Field("onValueChanged", &ScrollRect::onValueChanged_);
}

}  // namespace engine::ui

ENGINE_REGISTER_COMPONENT(engine::ui::ScrollRect);
