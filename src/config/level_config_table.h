#pragma once
// The level table "LevelConfig": per level its scene description, the targets to find in order, and how
// many of them each segment (a stage within the level) takes.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "config/config_table.h"

namespace App::Config {

class LevelConfig {
public:
    int32_t Id() const { return _id; }
    void SetId(int32_t value) { _id = value; }
    const std::shared_ptr<Tolmar::ABM::AssetRef>& Scene() const { return _scene; }
    void SetScene(std::shared_ptr<Tolmar::ABM::AssetRef> value) { _scene = std::move(value); }

    // The ids of the level's targets, in the order they are handed to the player.
    std::vector<int32_t> TargetSequence;
    // The number of targets of each segment, in segment order.
    std::vector<int32_t> TargetSegment;

    // One list per segment with that segment's target ids: the segments take TargetSequence in order.
    // A sequence too short for the counts logs "Level {0} target sequence not enough" for each segment it
    // cannot fill, which keeps the ids it got.
    std::vector<std::vector<int32_t>> GetTargetListBySegment() const;

private:
    int32_t _id = 0;
    std::shared_ptr<Tolmar::ABM::AssetRef> _scene;
};

class LevelConfigTable : public Tolmar::CSVConfig::ConfigTable<LevelConfigTable, int32_t, LevelConfig> {
    friend ConfigTable;
    static constexpr std::string_view _config_file_name = "LevelConfig";
    static constexpr int32_t _col_count = 4;
    static void ReadRow(const Tolmar::CSVConfig::CsvCells& cells, LevelConfig& row);
};

}  // namespace App::Config
