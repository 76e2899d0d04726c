#pragma once
// A table class: a file of data lines, one row object per line, by key. A table class declares itself as
//
//   class LevelConfigTable : public ConfigTable<LevelConfigTable, int32_t, LevelConfig> {
//       friend ConfigTable;
//       static constexpr std::string_view _config_file_name = "LevelConfig";
//       static constexpr int32_t _col_count = 4;
//       static void ReadRow(const CsvCells& cells, LevelConfig& row);  // fills the row by column
//   };
//
// The row class carries its key as Id(). Every data line must have exactly _col_count cells: a line that
// does not is reported as "{0}列数与原配置不符" and ends the parse (earlier rows stay); a duplicate key raises.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "config/config_base.h"
#include "config/config_error.h"
#include "config/csv_text.h"
#include "config/row_dictionary.h"
#include "foundation/value_text.h"

namespace Tolmar::CSVConfig {

template <class Derived, class Key, class Row>
class ConfigTable : public ConfigBase {
public:
    using KeyType = Key;
    using RowType = Row;

    // The file's name; the configuration manager finds the file by it.
    static std::string ConfigName() { return std::string(Derived::_config_file_name); }

    const RowDictionary<Key, Row>& Rows() const { return _rows; }

    // The row of `key`, or none after an error text.
    std::shared_ptr<Row> GetRowData(const Key& key) const {
        std::shared_ptr<Row> row = _rows.Find(key);
        if (!row) LogError("Can't get row data by key:{0} Config:{1}", key, ConfigName());
        return row;
    }

    int32_t GetRowCount() const { return static_cast<int32_t>(_rows.size()); }

    void ParseConfigure(std::string_view text) final {
        _rows.Clear();
        const std::string fileName = ConfigName();
        CsvText csv(text);
        for (const CsvLine& line : csv.Lines()) {
            if (CsvText::IsSkipped(line.text, CsvFileKind::Table)) continue;
            CsvCells cells(fileName, line);
            if (cells.Count() != static_cast<size_t>(Derived::_col_count)) {
                LogError("{0}列数与原配置不符", fileName);
                return;
            }
            auto row = std::make_shared<Row>();
            Derived::ReadRow(cells, *row);
            Key key = row->Id();
            if (!_rows.TryAdd(key, row)) {
                throw ConfigParseError(fileName + " line " + std::to_string(line.number) + ": duplicate key \"" +
                                       foundation::ValueText(key) + "\"");
            }
        }
    }

private:
    RowDictionary<Key, Row> _rows;
};

}  // namespace Tolmar::CSVConfig
