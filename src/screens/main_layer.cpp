#include "screens/main_layer.h"

#include <string>

#include "audio/audio_manager.h"
#include "data/db.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "gameplay/game_manager.h"
#include "screens/title_bar_layer.h"

namespace App::UI {

void MainLayer::Awake() {
    if (engine::ui::Button* button = _startLevelButton.TryGet()) {
        // The children are not active in the hierarchy yet while their parent wakes.
        _levelText = button->GetNode()->GetComponentInChildren<engine::ui::Text>(true);
    }
}

void MainLayer::OnEnable() {
    engine::ui::Text* label = _levelText.TryGet();
    if (!label) return;
    std::string text = LevelTextFormat;
    text.replace(text.find("{0}"), 3, std::to_string(App::Data::DB::User().Level()));
    label->SetText(std::move(text));
}

void MainLayer::OnShown() {
    LayerContent::OnShown();
    engine::input::Input::SetMultiTouchEnabled(false);
    TitleBarLayer::Show();
    // The background loop starts with the main screen and plays on; showing the screen again changes nothing.
    App::Audio::AudioManager::Instance()->PlayMusic("bgm_main");
}

void MainLayer::EnterLevel() {
    auto* manager = App::GamePlay::GameManager::Instance();
    // A level still loading (its download can take a while) keeps the main screen up: a second tap waits.
    if (manager->Game()) return;
    manager->LoadLevel(App::GamePlay::GameManager::PlayableLevel(App::Data::DB::User().Level()));
}

void MainLayer::Register(engine::Registration<MainLayer>& r) {
    r.Base<Tolmar::Layer::LayerContent>();
    r.Field("_startLevelButton", &MainLayer::_startLevelButton);
    r.Field("_settingButton", &MainLayer::_settingButton);
    r.Method("EnterLevel", &MainLayer::EnterLevel);
}

ENGINE_REGISTER_COMPONENT(MainLayer);

}  // namespace App::UI
