#include "screens/pause_layer.h"

#include "engine/core/registry.h"
#include "engine/task/task.h"
#include "screens/game_quit_layer.h"

namespace App::UI {

void PauseLayer::OnClickHome() {
    engine::Forget(GameQuitLayer::ShowAsync());
}

void PauseLayer::Register(engine::Registration<PauseLayer>& r) {
    r.Base<Veltrin::UI::Layer::PopupLayerContent>();
    r.Method("OnClickHome", &PauseLayer::OnClickHome);
}

ENGINE_REGISTER_COMPONENT(PauseLayer);

}  // namespace App::UI
