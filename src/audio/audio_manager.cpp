/*
 * Plays sound effects and music through audio sources on the manager's own node. Init creates the
 * sources and must run before a play call, because the ring index and the music pointer are used
 * unchecked; Initialize then turns table rows into shared AudioInfo objects. PlaySound, PlayMusic
 * and ResumeMusic pick an info and a source, then start PlayAsync without waiting for it. The
 * music key outlives the music switch, so a track asked for while music is off can start later.
 */
#include "audio/audio_manager.h"

#include "config/config_manager.h"
#include "data/db.h"
#include "engine/task/awaiters.h"
#include "engine/tween/tween.h"

namespace App::Audio {

void AudioManager::Init() {
    GetNode()->AddComponent<engine::AudioListener>();
    _audioSourceMusic = GetNode()->AddComponent<engine::AudioSource>();
    for (int i = 0; i < AudioPoolCount; ++i) _asSounds.push_back(GetNode()->AddComponent<engine::AudioSource>());
    // Before the player data is open the switches keep their defaults (on).
    if (const auto* settings = App::Data::DB::Settings().Model()) {
        _isMusicOn = settings->MusicOn;
        _isSoundOn = settings->SoundOn;
    }
}

void AudioManager::Initialize() {
    auto table = App::Config::ConfigManager::Instance().GetConfig<App::Config::AudioConfigTable>();
    if (!table) return;  // the configuration load reported why
    for (const auto& [key, row] : table->Rows()) {
        // Rows already built are skipped, so a repeat call keeps the AudioInfo objects that
        // running plays may share.
        if (_audioInfos.contains(key)) continue;
        auto info = std::make_shared<AudioInfo>(row);
        // Has to come before the emplace, which moves info away.
        if (row->Load()) engine::Forget(info->GetClipAsync());
        _audioInfos.emplace(key, std::move(info));
    }
}

std::shared_ptr<AudioInfo> AudioManager::Info(const std::string& key) const {
    auto found = _audioInfos.find(key);
    return found == _audioInfos.end() ? nullptr : found->second;
}

void AudioManager::PlaySound(const std::string& key, float delay) {
    if (!_isSoundOn) return;
    auto info = Info(key);
    if (!info || !info->IsReady()) return;
    // The index starts at -1, so the first play takes source 0, and after source 4 comes (4 + 1) %
    // 5 = 0. Advancing only after the checks means a refused sound uses up no source.
    _playingIndex = (_playingIndex + 1) % AudioPoolCount;
    engine::AudioSource* source = _asSounds[static_cast<size_t>(_playingIndex)];
    if (source->IsPlaying()) source->Stop();
    engine::Forget(PlayAsync(source, std::move(info), false, delay));
}

// Both arguments are held across the waits: the shared_ptr keeps the info alive, and the Ptr can
// tell afterwards whether the source still exists.
engine::Task<> AudioManager::PlayAsync(engine::Ptr<engine::AudioSource> audioSource, std::shared_ptr<AudioInfo> info,
                                       bool loop, float delay) {
    auto clip = co_await info->GetClipAsync();
    if (audioSource.IsNull()) co_return;  // the manager went while the clip loaded
    audioSource->SetClip(clip);
    audioSource->SetLoop(loop);
    audioSource->SetTime(0);
    audioSource->SetVolume(info->Volume());
    if (delay > 0) {
        audioSource->PlayDelayed(delay);
    } else {
        audioSource->Play();
    }
    co_await info->WaitIntervalAsync();
}

void AudioManager::PlayMusic(const std::string& key) {
    if (key == _musicKey) return;
    // Stored before the switch is tested, since ResumeMusic looks the track up by this key.
    _musicKey = key;
    auto info = Info(key);
    if (info && _isMusicOn) engine::Forget(PlayAsync(_audioSourceMusic, std::move(info), true, 0));
}

void AudioManager::StopMusic() {
    // Without this, PlayMusic with the same key would return early and the stopped track could not
    // be started again.
    _musicKey.clear();
    if (_audioSourceMusic->IsPlaying()) _audioSourceMusic->Stop();
}

void AudioManager::PauseMusic() {
    _audioSourceMusic->Pause();
    // Unpausing alone would leave the music silent; ResumeMusic also restores the volume.
    _audioSourceMusic->SetVolume(0);
}

void AudioManager::ResumeMusic() {
    // Our sources report a paused source as not playing; a paused one resumes too, or music switched off and on
    // again would stay silent.
    if (_audioSourceMusic->IsPlaying() || _audioSourceMusic->IsPaused()) {
        _audioSourceMusic->UnPause();
        ResumeMusicVolume();
    } else if (auto info = Info(_musicKey); info && _isMusicOn) {
        // Music asked for while it was switched off starts when it is switched on.
        engine::Forget(PlayAsync(_audioSourceMusic, std::move(info), true, 0));
    }
}

void AudioManager::StopMusicVolume() { _audioSourceMusic->SetVolume(0); }

void AudioManager::ResumeMusicVolume() {
    auto info = Info(_musicKey);
    // Goes back to the table's volume, which drops any scaling done by SetMusicVolume.
    _audioSourceMusic->SetVolume(info ? info->Volume() : 1.f);
}

void AudioManager::SetMusicVolume(float percent) {
    // From 0.8, two calls with 0.5 give 0.4 and then 0.2; from 0 the volume stays 0.
    _audioSourceMusic->SetVolume(_audioSourceMusic->Volume() * percent);
}

void AudioManager::SetMusicOn(bool bOpen) {
    if (bOpen == _isMusicOn) return;
    // Set before the calls below, because ResumeMusic starts a waiting track only when the switch
    // is already on.
    _isMusicOn = bOpen;
    if (bOpen) {
        ResumeMusic();
    } else {
        PauseMusic();
    }
}

// Only later PlaySound calls are affected; sounds already playing run on.
void AudioManager::SetSoundOn(bool bOpen) { _isSoundOn = bOpen; }

void AudioManager::StopSoundLoop(const std::string& sAlias) {
    auto found = _asLoops.find(sAlias);
    if (found == _asLoops.end()) return;
    engine::AudioSource* source = found->second;
    if (source->IsPlaying()) source->Stop();
    engine::tween::Kill(source);
    engine::Object::Destroy(source);
    _asLoops.erase(found);
}

void AudioManager::StopSoundAll() {
    for (engine::AudioSource* source : _asSounds) {
        if (source->IsPlaying()) source->Stop();
    }
    for (const auto& [alias, source] : _asLoops) {
        if (source->IsPlaying()) source->Stop();
    }
}

}  // namespace App::Audio
