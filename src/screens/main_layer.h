#pragma once
// MainLayer: the home screen. Its start button shows the player's level; showing the screen brings up the
// shared title bar and leaves single-touch input for the menus.

#include "engine/core/registration.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "layers/layer_content.h"
#include "localisation/language_keys.h"
#include "localisation/language_manager.h"

namespace App::UI {

class MainLayer : public Tolmar::Layer::LayerContent {
public:
    // The level label's text key; its English text is "Level {0}".
    static constexpr const char* LevelTextKey = Language::Keys::MainLevel;

    void OnShown() override;
    // Starts the saved level; once every level is won, the last one again.
    void EnterLevel();
    // Opens the settings pop-up without waiting.
    void OpenSetting();
    // Opens the levels screen, where any level reached can be played again.
    void OpenLevels();

    engine::ui::Button* StartLevelButton() const { return _startLevelButton.TryGet(); }
    engine::ui::Button* SettingButton() const { return _settingButton.TryGet(); }
    // The first label under the start button, found when the screen is created.
    engine::ui::Text* LevelText() const { return _levelText.TryGet(); }

    static void Register(engine::Registration<MainLayer>& r);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // Its click (bound in the template) starts the saved level through the game manager (EnterLevel).
    engine::Ptr<engine::ui::Button> _startLevelButton;
    engine::Ptr<engine::ui::Text> _levelText;
    // Its click opens the settings screen (OpenSetting).
    engine::Ptr<engine::ui::Button> _settingButton;
    // Writes the level text again after each language load (the text has the level in it).
    Language::LanguageManager::EventFunc _languageChanged;
    // Shown once: from then on, becoming active again means coming back to it.
    bool _shown = false;

    void RefreshLevelText();
};

}  // namespace App::UI
