#pragma once
// GameQuitLayer: asks before leaving the level. Confirming leaves it and closes every screen of the pop-up layer (the
// pause screen beneath too).

#include "engine/core/registration.h"
#include "engine/task/task.h"
#include "layers/layer_content.h"

namespace App::UI {

class GameQuitLayer : public Tolmar::Layer::LayerContent {
public:
    static constexpr const char* ResourcePath = "ui/gameplay/GameQuitLayer";

    // Starts ShowAsync without waiting.
    static void Create();
    // Loads the screen onto the pop-up layer.
    static engine::Task<> ShowAsync();

    // Closes every content of the pop-up layer (the pause screen beneath too), then this screen.
    void OnClickQuit();

    static void Register(engine::Registration<GameQuitLayer>& r);
};

}  // namespace App::UI
