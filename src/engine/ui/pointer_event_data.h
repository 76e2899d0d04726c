#pragma once
// PointerEventData: what the event system knows of one pointer, handed to the pointer handlers. It is a plain
// record, as handlers read it: identifier and positions in screen space, the nodes it pressed, drags and
// hovers, and the raycast under it.

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/ui_system.h"

namespace engine {
class Node;
}

namespace engine::ui {

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       // screen space, pixels from the lower-left corner
    Vector2 delta;          // since the last frame
    Vector2 pressPosition;  // where it went down
    Vector2 scrollDelta;    // wheel notches this frame (y: positive away from the user)
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    Ptr<Node> pointerEnter;     // the node under the pointer that took the enter
    Ptr<Node> pointerPress;     // the node that took the press (or will take the click)
    Ptr<Node> rawPointerPress;  // the node hit when it went down, handler or not
    Ptr<Node> lastPress;
    Ptr<Node> pointerDrag;           // the node that takes the drag
    std::vector<Ptr<Node>> hovered;  // the entered nodes, from the one under the pointer up

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;  // unscaled seconds of the last click
    bool used = false;

    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
    // A handler may mark the event used; the system only reads it for drags, as the engine it follows does.
    void Use() { used = true; }
    void Reset() { used = false; }
};

}  // namespace engine::ui
