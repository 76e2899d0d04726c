#include "foundation/node_extend_ui.h"

#include "engine/ui/mesh_effect.h"

void NodeExtendUI::SetAlpha(engine::ui::Graphic& graphic, float alpha) {
    engine::Color c = graphic.GetColor();
    c.a = alpha;
    graphic.SetColor(c);
}

void NodeExtendUI::SetAlpha(engine::ui::Graphic& graphic, int alpha) {
    SetAlpha(graphic, static_cast<float>(alpha) / 255.f);
}

void NodeExtendUI::SetColors(engine::Node& node, engine::Color color) {
    for (engine::ui::Graphic* g : node.GetComponentsInChildren<engine::ui::Graphic>()) {
        // The whole colour is replaced, alpha included.
        if (g->IsActiveAndEnabled()) g->SetColor(color);
    }
}

void NodeExtendUI::SetColors(engine::Transform& t, engine::Color color) { SetColors(*t.GetNode(), color); }

void NodeExtendUI::SetShadowColors(engine::Component& label, engine::Color color) {
    for (engine::ui::Shadow* s : label.GetNode()->GetComponentsInChildren<engine::ui::Shadow>()) {
        if (s->IsActiveAndEnabled()) s->SetEffectColor(color);
    }
}
