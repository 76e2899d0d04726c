#pragma once
// One sound of the audio table as the audio manager plays it: its row, its clip once loaded (kept for the rest
// of the process), and whether it is ready or still inside its interval since it last started.

#include <memory>

#include "config/audio_config_table.h"
#include "engine/audio/audio_clip.h"
#include "engine/task/task.h"

namespace App::Audio {

class AudioInfo {
public:
    explicit AudioInfo(std::shared_ptr<const App::Config::AudioConfig> config) : _config(std::move(config)) {}

    bool IsReady() const { return _isReady; }
    float Volume() const { return _config->Volume(); }
    const App::Config::AudioConfig& Config() const { return *_config; }
    // The kept clip, or none before the first load has finished.
    const std::shared_ptr<engine::AudioClip>& Clip() const { return _clip; }

    // The kept clip, or the row's clip loaded from its bundle and then kept. Fails when it cannot be loaded.
    engine::Task<std::shared_ptr<engine::AudioClip>> GetClipAsync();
    // Busy for the row's interval (in whole milliseconds of game time); at once, untouched, when it is 0.
    engine::Task<> WaitIntervalAsync();

private:
    std::shared_ptr<const App::Config::AudioConfig> _config;
    std::shared_ptr<engine::AudioClip> _clip;
    bool _isReady = true;
};

}  // namespace App::Audio
