/*
 * Backs the four switches of the settings screen. Start copies the current states into the view's
 * flags and draws them; each Option method then flips its flag, passes the new state on and
 * redraws its switch. The flags are the view's own copies, read once in Start, so a setting
 * changed elsewhere while the screen is open does not move its switch.
 */
#include "widgets/setting_switches.h"

#include "audio/audio_manager.h"
#include "data/db.h"
#include "engine/platform/vibration.h"
#include "services/privacy_helper.h"

namespace App::UI::Setting {

using App::Data::DB;

// Each part is checked on its own, so an item with only a background or only a knob still shows
// its state. The knob jumps to x 70 or -90, with y and z set to 0.
void SettingItem::SwitchBtn(bool on) {
    if (engine::Node* background = _onBg.TryGet()) background->SetActive(on);
    if (engine::Transform* knob = _switchIcon.TryGet()) knob->SetLocalPosition({on ? KnobOnX : KnobOffX, 0, 0});
}

void SettingItem::Register(engine::Registration<SettingItem>& r) {
    r.Field("_onBg", &SettingItem::_onBg);
    r.Field("_switchIcon", &SettingItem::_switchIcon);
}

void SettingConversionView::Start() {
    _audio = engine::Ptr<App::Audio::AudioManager>(App::Audio::AudioManager::Instance());
    _optionMusic = DB::Settings().MusicOn();
    _optionSound = DB::Settings().SoundOn();
    _optionVibration = DB::Settings().VibrateOn();
    _optionAds = Privacy::PrivacyHelper::Instance()->UMPEnabled();
    Draw(_musicItem, _optionMusic);
    Draw(_soundItem, _optionSound);
    Draw(_vibrationItem, _optionVibration);
    Draw(_adsItem, _optionAds);
}

// An item that is not set or is gone is skipped, and the other switches still draw.
void SettingConversionView::Draw(engine::Ptr<SettingItem>& item, bool on) {
    if (SettingItem* live = item.TryGet()) live->SwitchBtn(on);
}

void SettingConversionView::OptionMusic() {
    // The flag flips and the switch redraws even without an audio manager, but then nothing takes
    // the new state.
    _optionMusic = !_optionMusic;
    if (auto* audio = _audio.TryGet()) {
        audio->PlaySound(ClickSound, 0);
        audio->SetMusicOn(_optionMusic);
    }
    Draw(_musicItem, _optionMusic);
}

void SettingConversionView::OptionSound() {
    _optionSound = !_optionSound;
    // The click plays before the new state applies, so switching sound off still clicks.
    if (auto* audio = _audio.TryGet()) {
        audio->PlaySound(ClickSound, 0);
        audio->SetSoundOn(_optionSound);
    }
    Draw(_soundItem, _optionSound);
}

void SettingConversionView::OptionVibration() {
    _optionVibration = !_optionVibration;
    // Stored here because OnDestroy saves music and sound only.
    DB::Settings().SetVibrateOn(_optionVibration);
    Draw(_vibrationItem, _optionVibration);
    if (_optionVibration) engine::platform::Vibration::Vibrate(VibrationFeedbackMs);
}

void SettingConversionView::OptionAds() {
    _optionAds = !_optionAds;
    if (auto* audio = _audio.TryGet()) audio->PlaySound(ClickSound, 0);
    Privacy::PrivacyHelper::Instance()->ChangeUMP(_optionAds);
    Draw(_adsItem, _optionAds);
}

void SettingConversionView::OnDestroy() {
    // The audio manager holds the switches while the screen is open; they are saved once, on leaving.
    auto* audio = _audio.TryGet();
    // Without the manager there is no live state to compare with, so the stored values stay as
    // they are.
    if (!audio) return;
    if (audio->IsMusicOn() != DB::Settings().MusicOn()) DB::Settings().SetMusicOn(audio->IsMusicOn());
    if (audio->IsSoundOn() != DB::Settings().SoundOn()) DB::Settings().SetSoundOn(audio->IsSoundOn());
    if (DB::Settings().MusicOn()) audio->PlaySound(ClickSound, 0);
}

void SettingConversionView::Register(engine::Registration<SettingConversionView>& r) {
    r.Field("_musicItem", &SettingConversionView::_musicItem);
    r.Field("_soundItem", &SettingConversionView::_soundItem);
    r.Field("_vibrationItem", &SettingConversionView::_vibrationItem);
    r.Field("_adsItem", &SettingConversionView::_adsItem);
    r.Method("OptionMusic", &SettingConversionView::OptionMusic);
    r.Method("OptionSound", &SettingConversionView::OptionSound);
    r.Method("OptionVibration", &SettingConversionView::OptionVibration);
    r.Method("OptionAds", &SettingConversionView::OptionAds);
}

ENGINE_REGISTER_COMPONENT(SettingItem);
ENGINE_REGISTER_COMPONENT(SettingConversionView);

}  // namespace App::UI::Setting
