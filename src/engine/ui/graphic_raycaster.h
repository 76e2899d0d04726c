#pragma once
// GraphicRaycaster: lets pointers reach the graphics of the canvas on its node. A graphic is hit only through
// the raycaster of its nearest canvas, so a nested canvas needs a raycaster of its own to receive pointers.

#include "engine/core/component.h"
#include "engine/core/registration.h"

namespace engine::ui {

class GraphicRaycaster : public Component {
public:
    static void Register(Registration<GraphicRaycaster>& r);
};

}  // namespace engine::ui
