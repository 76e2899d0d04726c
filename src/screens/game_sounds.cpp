/*
 * Sends a sound key to the shared audio manager.
 */
#include "screens/game_sounds.h"

#include "audio/audio_manager.h"

namespace App::UI {

void PlaySound(const char* key) { App::Audio::AudioManager::Instance()->PlaySound(key, 0); }

}  // namespace App::UI
