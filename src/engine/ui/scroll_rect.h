#pragma once
// ScrollRect: a view that drags its content rectangle inside a viewport (its own rectangle when no viewport
// is set), along the axes it allows.
//   movementType  Unrestricted: the content goes anywhere; Elastic: dragged past an edge it follows ever
//                 more reluctantly and springs back in `elasticity` seconds; Clamped: it stops at the edges.
//   inertia       after a drag the content glides on with the drag's velocity, which falls by the factor
//                 `decelerationRate` every second (and stops below 1 unit a second).
// The normalised position is 0 at the content's left (bottom) edge and 1 at its right (top) edge.
// onValueChanged calls the template's entries and code's listeners (which get the normalised position)
// whenever the content or the view moved or changed size. Times are unscaled, as the view stays usable
// while the game is paused.

#include "engine/core/callback_list.h"
#include "engine/core/registration.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);

    Ptr<RectTransform> Content() const { return content_; }
    void SetContent(Ptr<RectTransform> content) { content_ = std::move(content); }
    Ptr<RectTransform> Viewport() const { return viewport_; }
    void SetViewport(Ptr<RectTransform> viewport) { viewport_ = std::move(viewport); }
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    MovementType GetMovementType() const { return movementType_; }
    void SetMovementType(MovementType type) { movementType_ = type; }
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float seconds) { elasticity_ = seconds; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float rate) { decelerationRate_ = rate; }

    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool Dragging() const { return dragging_; }

    Vector2 NormalizedPosition();
    void SetNormalizedPosition(Vector2 p);
    float HorizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
    float VerticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

    CallbackList& OnValueChangedCalls() { return onValueChanged_; }
    UIEvent<Vector2>& OnValueChanged() { return valueChanged_; }

    // The viewport, or the scroll view's own rectangle.
    RectTransform* ViewRect() const;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    // The wheel moves the content by scrollSensitivity canvas units a notch, within its bounds.
    void OnScroll(PointerEventData& e) override;
    float ScrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float units) { scrollSensitivity_ = units; }

    // The rubber band: how far content dragged `overStretching` past an edge actually moves.
    static float RubberDelta(float overStretching, float viewSize);

    static void Register(Registration<ScrollRect>& r);

protected:
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 Size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    void UpdateBounds();
    Bounds ContentBoundsInView() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedAxis(float value, int axis);
    void NotifyIfChanged();

    Ptr<RectTransform> content_;
    Ptr<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 50;
    CallbackList onValueChanged_;
    UIEvent<Vector2> valueChanged_;

    Vector2 velocity_;
    bool dragging_ = false;
    int dragPointer_ = 0;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Bounds viewBounds_{};
    Bounds contentBounds_{};
    Bounds prevViewBounds_{};
    Bounds prevContentBounds_{};
    Vector2 prevPosition_;
    bool havePrev_ = false;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::MovementType> {
    static constexpr std::pair<std::string_view, engine::ui::MovementType> members[] = {
        {"Unrestricted", engine::ui::MovementType::Unrestricted},
        {"Elastic", engine::ui::MovementType::Elastic},
        {"Clamped", engine::ui::MovementType::Clamped},
    };
};
