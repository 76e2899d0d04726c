#pragma once
// The NodeExtend shortcuts on graphics and labels: alpha, the colour of a whole subtree's graphics, and the
// colour of a label's shadows. NodeExtend (node_extend.h) offers them with the rest.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/transform.h"
#include "engine/ui/graphic.h"

class NodeExtendUI {
public:
    // The graphic's alpha, its other channels kept; the integer form is 0..255.
    static void SetAlpha(engine::ui::Graphic& graphic, float alpha);
    static void SetAlpha(engine::ui::Graphic& graphic, int alpha);
    // The colour of every active, enabled graphic on the node and under it.
    static void SetColors(engine::Node& node, engine::Color color);
    static void SetColors(engine::Transform& t, engine::Color color);
    // The effect colour of every active, enabled shadow (and outline) on the label's node and under it.
    static void SetShadowColors(engine::Component& label, engine::Color color);
};
