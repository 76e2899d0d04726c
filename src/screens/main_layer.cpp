#include "screens/main_layer.h"

#include <string>

#include "audio/audio_manager.h"
#include "data/db.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "gameplay/game_manager.h"
#include "localisation/language_extend.h"
#include "screens/levels_layer.h"
#include "screens/title_bar_layer.h"
#include "widgets/setting_layer.h"

namespace App::UI {

void MainLayer::Awake() {
    if (engine::ui::Button* button = _startLevelButton.TryGet()) {
        // The children are not active in the hierarchy yet while their parent wakes.
        _levelText = button->GetNode()->GetComponentInChildren<engine::ui::Text>(true);
    }
    engine::Ptr<MainLayer> self(this);
    _languageChanged = Language::LanguageManager::MakeEventFunc([self] {
        if (MainLayer* live = self.TryGet()) live->RefreshLevelText();
    });
    Language::LanguageManager::Instance().AddEventHandler(_languageChanged);
    _levelLoadFailed = App::GamePlay::GameManager::Instance()->OnLoadFailed().Connect(
        [](const std::string&) { TitleBarLayer::Show(); });
}

void MainLayer::OnEnable() {
    RefreshLevelText();
    // Back from a level, however it was left (won, quit, failed to load): the gold bar the gameplay screen
    // hid comes back with the main screen.
    if (_shown) TitleBarLayer::Show();
}

void MainLayer::OnDestroy() {
    if (Language::LanguageManager::Exists()) Language::LanguageManager::Instance().RemoveEventHandler(_languageChanged);
}

void MainLayer::RefreshLevelText() {
    Language::LanguageExtendText::SetLang(_levelText.TryGet(), LevelTextKey,
                                          Language::FormatArgs(App::Data::DB::User().Level()));
}

void MainLayer::OnShown() {
    LayerContent::OnShown();
    _shown = true;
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

void MainLayer::OpenSetting() { App::UI::Setting::SettingLayer::Create(); }

void MainLayer::OpenLevels() { LevelsLayer::Create(); }

void MainLayer::Register(engine::Registration<MainLayer>& r) {
    r.Base<Tolmar::Layer::LayerContent>();
    r.Method("OpenSetting", &MainLayer::OpenSetting);
    r.Method("OpenLevels", &MainLayer::OpenLevels);
    r.Field("_startLevelButton", &MainLayer::_startLevelButton);
    r.Field("_settingButton", &MainLayer::_settingButton);
    r.Method("EnterLevel", &MainLayer::EnterLevel);
}

ENGINE_REGISTER_COMPONENT(MainLayer);

}  // namespace App::UI
