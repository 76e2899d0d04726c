/*
 * Plays the configured sound on a pointer click; the other pointer events keep the base class's
 * empty handlers. With an empty key it returns before asking for the audio manager.
 */
#include "widgets/selectable_audio_player.h"

#include "audio/audio_manager.h"
#include "engine/core/registry.h"

namespace Veltrin::UI::Widgets {

void SelectableAudioPlayer::OnPointerClick(engine::ui::PointerEventData&) {
    if (_clickSound.empty()) return;
    App::Audio::AudioManager::Instance()->PlaySound(_clickSound, 0);
}

void SelectableAudioPlayer::Register(engine::Registration<SelectableAudioPlayer>& r) {
    r.Base<SelectableInteractBase>();
    r.Field("_clickSound", &SelectableAudioPlayer::_clickSound);
}

}  // namespace Veltrin::UI::Widgets

ENGINE_REGISTER_COMPONENT(Veltrin::UI::Widgets::SelectableAudioPlayer);
