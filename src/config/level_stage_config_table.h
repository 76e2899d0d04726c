#pragma once
// The level-stage table "LevelStageConfig": consecutive levels grouped into stages. A stage covers the
// levels after the previous stage's Level up to and including its own; finishing its last level earns the
// level-stage gift.

#include <cstdint>
#include <string>
#include <string_view>

#include "config/config_table.h"

namespace App::Config {

class LevelStageConfig {
public:
    int32_t Id() const { return _id; }
    void SetId(int32_t value) { _id = value; }
    // The last level of the stage.
    int32_t Level() const { return _level; }
    void SetLevel(int32_t value) { _level = value; }
    // A description of the stage's reward for the authors; the game does not read it.
    const std::string& Reward() const { return _reward; }
    void SetReward(std::string value) { _reward = std::move(value); }

private:
    int32_t _id = 0;
    int32_t _level = 0;
    std::string _reward;
};

class LevelStageConfigTable : public Tolmar::CSVConfig::ConfigTable<LevelStageConfigTable, int32_t, LevelStageConfig> {
    friend ConfigTable;
    static constexpr std::string_view _config_file_name = "LevelStageConfig";
    static constexpr int32_t _col_count = 3;
    static void ReadRow(const Tolmar::CSVConfig::CsvCells& cells, LevelStageConfig& row);
};

}  // namespace App::Config
