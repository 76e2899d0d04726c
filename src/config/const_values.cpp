/*
 * Collects a constant file into a map from key to raw text, which a constant class then queries
 * field by field. Read has to succeed first; Int and Asset convert a value only when asked, so a
 * malformed value under an unused key goes unnoticed.
 */
#include "config/const_values.h"

#include "config/config_base.h"
#include "config/config_error.h"
#include "config/csv_text.h"
#include "content/asset_ref.h"

namespace Tolmar::CSVConfig {

bool ConstValues::Read(std::string_view text, std::string_view className) {
    _className = className;
    _values.clear();
    CsvText csv(text);
    // Filled apart and moved over at the end, so a short line or a duplicate key leaves _values
    // empty, not half read.
    std::unordered_map<std::string, Value> values;
    for (const CsvLine& line : csv.Lines()) {
        if (CsvText::IsSkipped(line.text, CsvFileKind::Const)) continue;
        std::vector<std::string_view> cells = SplitCells(line.text);
        if (cells.size() < 3) {
            ConfigBase::LogError("CommonConst列数不符");
            return false;
        }
        std::string key(cells[0]);
        // The line number is kept with the text so that Int can name the place of a bad value
        // later.
        if (!values.try_emplace(key, Value{std::string(cells[1]), line.number}).second) {
            throw ConfigParseError(_className + " line " + std::to_string(line.number) + ": duplicate key \"" + key +
                                   "\"");
        }
    }
    _values = std::move(values);
    return true;
}

const std::string* ConstValues::Find(const std::string& key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second.text;
}

void ConstValues::Int(const std::string& key, int32_t& field) const {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    const Value& value = it->second;
    if (!TryParseInt32(value.text, field)) {
        ThrowNotInteger(value.text, _className + " line " + std::to_string(value.line) + ", " + key);
    }
}

void ConstValues::Asset(const std::string& key, std::shared_ptr<ABM::AssetRef>& field) const {
    if (const std::string* text = Find(key)) field = ABM::AssetRef::Parse(*text);
}

}  // namespace Tolmar::CSVConfig
