#pragma once
// ResizeInLayoutVisible: an element of a layout that collapses to nothing along the layout's axis when
// hidden, so its neighbours close the gap, and comes back at the size it had when created.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registration.h"
#include "engine/core/transform.h"

class ResizeInLayoutVisible : public engine::Component {
public:
    // Height (vertical layouts) or width to 0, and the root node off.
    void Hide();
    // The height or width it had when created, and the root node on.
    void Show();

    static void Register(engine::Registration<ResizeInLayoutVisible>& r);

protected:
    void Awake() override;

private:
    int Axis() const { return _isVertical ? 1 : 0; }

    engine::Ptr<engine::Node> _rootNode;
    bool _isVertical = true;
    engine::Ptr<engine::RectTransform> _rectTransform;
    engine::Vector2 _size{};
};
