/*
 * Fills one sound's record from its row by column position, 0 to 4: key, clip, volume, interval,
 * load flag. Reordering the table's columns means changing these indexes.
 */
#include "config/audio_config_table.h"

#include "content/asset_ref.h"

namespace App::Config {

void AudioConfigTable::ReadRow(const Tolmar::CSVConfig::CsvCells& cells, AudioConfig& row) {
    float volume = 0;
    float interval = 0;
    bool load = false;
    cells.Float(2, volume);
    cells.Float(3, interval);
    cells.Bool(4, load);
    row.SetId(std::string(cells.Text(0)));
    row.SetAsset(cells.Asset(1));
    row.SetVolume(volume);
    row.SetInterval(interval);
    row.SetLoad(load);
}

}  // namespace App::Config
