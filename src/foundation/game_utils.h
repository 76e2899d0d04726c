#pragma once
// GameUtils: raising a node above the screen around it (a tutorial's pointed-at button, a hint's target):
// its own canvas, sorted on its own, and a raycaster so it takes touches there too.

#include "engine/core/node.h"

class GameUtils {
public:
    // Gets or adds a canvas on the node (it needs a UI rectangle), turns on its sorting override with sorting
    // order `layer`, and gets or adds a raycaster.
    static void HighLightGo(engine::Node& node, int layer);
    // Destroys the node's raycaster, then its canvas, when present.
    static void CancelHighLightGo(engine::Node& node);
};
