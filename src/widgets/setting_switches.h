#pragma once
// The settings' switches: SettingConversionView holds the music, sound, vibration and personalised-ads states
// and SettingItem draws one switch (its "on" fill, and the knob right when on, left when off).
//
// Music and sound go to the audio manager at once and are stored when the screen goes, only when they
// changed; vibration is stored at once; the ads choice goes to the consent plug-in at once, which stores it
// and answers as it answers the consent question.

#include "audio/audio_manager.h"
#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/transform.h"

namespace App::UI::Setting {

class SettingItem : public engine::Component {
public:
    static constexpr float KnobOnX = 70;
    static constexpr float KnobOffX = -90;

    void SwitchBtn(bool on);

    static void Register(engine::Registration<SettingItem>& r);

private:
    engine::Ptr<engine::Node> _onBg;
    engine::Ptr<engine::Transform> _switchIcon;
};

class SettingConversionView : public engine::Component {
public:
    // How long the motor runs when vibration is switched on, so the player feels what it does.
    static constexpr int VibrationFeedbackMs = 40;
    static constexpr const char* ClickSound = "button_click";

    void OptionMusic();
    void OptionSound();
    void OptionVibration();
    void OptionAds();

    bool MusicOption() const { return _optionMusic; }
    bool SoundOption() const { return _optionSound; }
    bool VibrationOption() const { return _optionVibration; }
    bool AdsOption() const { return _optionAds; }

    static void Register(engine::Registration<SettingConversionView>& r);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static void Draw(engine::Ptr<SettingItem>& item, bool on);

    engine::Ptr<App::Audio::AudioManager> _audio;
    engine::Ptr<SettingItem> _musicItem;
    engine::Ptr<SettingItem> _soundItem;
    engine::Ptr<SettingItem> _vibrationItem;
    engine::Ptr<SettingItem> _adsItem;
    bool _optionMusic = false;
    bool _optionSound = false;
    bool _optionVibration = false;
    bool _optionAds = false;
};

}  // namespace App::UI::Setting
