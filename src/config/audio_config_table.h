#pragma once
// The audio table "AudioConfig": every sound the game plays, by key.

#include <memory>
#include <string>
#include <string_view>

#include "config/config_table.h"

namespace App::Config {

class AudioConfig {
public:
    // The sound's key.
    const std::string& Id() const { return _id; }
    void SetId(std::string value) { _id = std::move(value); }
    // The clip in the content bundles.
    const std::shared_ptr<Tolmar::ABM::AssetRef>& Asset() const { return _asset; }
    void SetAsset(std::shared_ptr<Tolmar::ABM::AssetRef> value) { _asset = std::move(value); }
    // Playback volume, 0 to 1.
    float Volume() const { return _volume; }
    void SetVolume(float value) { _volume = value; }
    // Seconds between two plays of the sound; 0 for no limit.
    float Interval() const { return _interval; }
    void SetInterval(float value) { _interval = value; }
    // Load the clip while the audio manager initialises.
    bool Load() const { return _load; }
    void SetLoad(bool value) { _load = value; }

private:
    std::string _id;
    std::shared_ptr<Tolmar::ABM::AssetRef> _asset;
    float _volume = 0;
    float _interval = 0;
    bool _load = false;
};

class AudioConfigTable : public Tolmar::CSVConfig::ConfigTable<AudioConfigTable, std::string, AudioConfig> {
    friend ConfigTable;
    static constexpr std::string_view _config_file_name = "AudioConfig";
    static constexpr int32_t _col_count = 5;
    static void ReadRow(const Tolmar::CSVConfig::CsvCells& cells, AudioConfig& row);
};

}  // namespace App::Config
