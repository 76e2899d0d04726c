/*
 * Fills one stage row from its cells; an empty number cell gives 0, and the third cell is kept as
 * written.
 */
#include "config/level_stage_config_table.h"

namespace App::Config {

void LevelStageConfigTable::ReadRow(const Tolmar::CSVConfig::CsvCells& cells, LevelStageConfig& row) {
    int32_t id = 0;
    int32_t level = 0;
    cells.Int(0, id);
    cells.Int(1, level);
    row.SetId(id);
    row.SetLevel(level);
    row.SetReward(std::string(cells.Text(2)));
}

}  // namespace App::Config
