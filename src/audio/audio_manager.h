#pragma once
// The game's sounds and music by key from the audio table. One-shot sounds go round a fixed ring of five
// sources, so a burst never makes new ones: each play takes the next source and cuts off what it played (the
// sound started longest ago). A sound asked for again inside its interval is skipped. Music has its own source.
//
//   AudioManager::Instance()->PlaySound("item_collect", 0);
//   AudioManager::Instance()->PlayMusic("bgm_main");

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_info.h"
#include "engine/audio/audio_source.h"
#include "foundation/singleton.h"

namespace App::Audio {

class AudioManager : public Tolmar::Singleton::ComponentSingleton<AudioManager> {
public:
    static constexpr int AudioPoolCount = 5;

    // Builds the sounds from the audio table (once per key); rows marked Load start loading their clips.
    void Initialize();

    // A one-shot sound after `delay` seconds (0: at once). Nothing, silently, when sound is off, the key is
    // unknown or the sound is inside its interval.
    void PlaySound(const std::string& key, float delay);
    // Loops the sound of `key` on the music source; the same key again does nothing.
    void PlayMusic(const std::string& key);
    void StopMusic();
    void PauseMusic();
    void ResumeMusic();
    void StopMusicVolume();
    void ResumeMusicVolume();
    // Scales the present volume: repeated calls compound.
    void SetMusicVolume(float percent);
    void SetMusicOn(bool bOpen);
    void SetSoundOn(bool bOpen);
    void StopSoundLoop(const std::string& sAlias);
    void StopSoundAll();

    static engine::Task<> PlayAsync(engine::Ptr<engine::AudioSource> audioSource, std::shared_ptr<AudioInfo> info,
                                    bool loop, float delay);

    bool IsMusicOn() const { return _isMusicOn; }
    bool IsSoundOn() const { return _isSoundOn; }
    const std::string& MusicKey() const { return _musicKey; }
    int PlayingIndex() const { return _playingIndex; }
    const std::vector<engine::AudioSource*>& SoundSources() const { return _asSounds; }
    engine::AudioSource* MusicSource() const { return _audioSourceMusic; }
    // The sound of `key`, or null.
    std::shared_ptr<AudioInfo> Info(const std::string& key) const;

protected:
    void Init() override;

private:
    std::map<std::string, std::shared_ptr<AudioInfo>> _audioInfos;
    bool _isMusicOn = true;
    bool _isSoundOn = true;
    std::string _musicKey;
    int _playingIndex = -1;
    std::vector<engine::AudioSource*> _asSounds;           // components of this node
    std::map<std::string, engine::AudioSource*> _asLoops;  // nothing in the game adds to it
    engine::AudioSource* _audioSourceMusic = nullptr;
};

}  // namespace App::Audio
