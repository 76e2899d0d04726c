/*
 * Fills level rows from their cells and deals a level's flat target list out to its segments.
 */
#include "config/level_config_table.h"

#include <string>

#include "content/asset_ref.h"
#include "engine/core/log.h"

namespace App::Config {

std::vector<std::vector<int32_t>> LevelConfig::GetTargetListBySegment() const {
    std::vector<std::vector<int32_t>> segments;
    segments.reserve(TargetSegment.size());
    size_t next = 0;
    for (int32_t count : TargetSegment) {
        std::vector<int32_t>& segment = segments.emplace_back();
        // A count of zero or less keeps its empty list, so list positions still match
        // TargetSegment; cast to size_t, a negative count would become huge.
        if (count <= 0) continue;
        // Five ids with counts 3 and 3 give lists of 3 and 2, and the second is logged.
        while (segment.size() < static_cast<size_t>(count) && next < TargetSequence.size()) {
            segment.push_back(TargetSequence[next++]);
        }
        if (segment.size() < static_cast<size_t>(count)) {
            engine::Debug::LogError("Level " + std::to_string(_id) + " target sequence not enough");
        }
    }
    return segments;
}

void LevelConfigTable::ReadRow(const Tolmar::CSVConfig::CsvCells& cells, LevelConfig& row) {
    int32_t id = 0;
    cells.Int(0, id);
    row.SetId(id);
    row.SetScene(cells.Asset(1));
    cells.IntList(2, row.TargetSequence);
    cells.IntList(3, row.TargetSegment);
}

}  // namespace App::Config
