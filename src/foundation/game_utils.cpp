/*
 * Raises a node by giving it a separately sorted canvas and a raycaster, and lowers it by
 * destroying both. The components are looked up on the node each time, so no state is held here.
 */
#include "foundation/game_utils.h"

#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "foundation/node_extend.h"

void GameUtils::HighLightGo(engine::Node& node, int layer) {
    auto* canvas = NodeExtend::GetOrCreateComponent<engine::ui::Canvas>(node);
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(layer);
    NodeExtend::GetOrCreateComponent<engine::ui::GraphicRaycaster>(node);
}

void GameUtils::CancelHighLightGo(engine::Node& node) {
    if (auto* raycaster = node.GetComponent<engine::ui::GraphicRaycaster>()) engine::Object::Destroy(raycaster);
    if (auto* canvas = node.GetComponent<engine::ui::Canvas>()) engine::Object::Destroy(canvas);
}
