#pragma once
// UIBehaviour: the base of the UI components. It tells a component when the size of its node's UI rectangle
// has changed (checked once a frame, before the canvases are drawn, and when the canvases are updated by hand).
//
// Subclasses that override OnEnable or OnDisable call this class's too.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registration.h"
#include "engine/core/transform.h"

namespace engine::ui {

class UIBehaviour : public Component {
public:
    UIBehaviour() = default;
    UIBehaviour(const UIBehaviour& other);
    ~UIBehaviour() override;

    // The node's UI rectangle, or null when the node has a plain transform.
    RectTransform* GetRectTransform() const;
    bool IsActive() const { return IsActiveAndEnabled(); }

    // Calls OnRectTransformDimensionsChange on every enabled behaviour whose rectangle size changed since the
    // last check.
    static void CheckDimensions();

    static void Register(Registration<UIBehaviour>& r);

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnRectTransformDimensionsChange() {}

private:
    int32_t enabledSlot_ = -1;
    Vector2 lastSize_{-1, -1};
};

}  // namespace engine::ui
