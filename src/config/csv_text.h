#pragma once
// The CSV dialect of the configuration files: lines, skipped marker lines, cells and cell values.
//
// - Lines end at "\n", "\r\n" or a lone "\r"; empty lines keep their place (line numbers count every line).
// - A line is skipped when empty or when it starts with NUL, "#", "%" or "$" (the header and comment
//   markers); table files also skip lines starting with "?", which is an ordinary key start in constant files.
// - Cells are split at every ","; no quoting, no escaping, no trimming; empty cells stay.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tolmar::ABM {
class AssetRef;
}

namespace Tolmar::CSVConfig {

enum class CsvFileKind { Table, Const };

struct CsvLine {
    int number = 0;  // 1-based
    std::string_view text;
};

// The lines of a whole file. It keeps its own copy of the text, which the lines point into.
class CsvText {
public:
    explicit CsvText(std::string_view text);
    CsvText(const CsvText&) = delete;

    const std::vector<CsvLine>& Lines() const { return _lines; }

    static bool IsSkipped(std::string_view line, CsvFileKind kind);

private:
    std::string _text;
    std::vector<CsvLine> _lines;
};

std::vector<std::string_view> SplitCells(std::string_view line);

// Cell conversions; false, with the value untouched, for text that is no such number.
// A 32-bit decimal integer: optional sign, white space before and after allowed.
bool TryParseInt32(std::string_view text, int32_t& value);
// A finite number in the invariant format ("." as the decimal point, optional exponent), white space
// before and after allowed.
bool TryParseFloat(std::string_view text, float& value);
// The errors of a bad number cell; `where` names the file and the line.
[[noreturn]] void ThrowNotInteger(std::string_view text, std::string_view where);
[[noreturn]] void ThrowNotNumber(std::string_view text, std::string_view where);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool ContainsIgnoreCase(std::string_view text, std::string_view part);

// The cells of one accepted data line of a file, read by column position.
class CsvCells {
public:
    CsvCells(std::string_view fileName, const CsvLine& line);

    size_t Count() const { return _cells.size(); }
    std::string_view Text(size_t column) const { return _cells.at(column); }

    // Each leaves the value untouched when the cell is empty.
    void Int(size_t column, int32_t& value) const;
    void Float(size_t column, float& value) const;
    void Bool(size_t column, bool& value) const;
    // Appends the "|"-separated integers of the cell; empty pieces are skipped.
    void IntList(size_t column, std::vector<int32_t>& list) const;
    // The shared asset reference of the cell text, or none for a blank cell.
    std::shared_ptr<ABM::AssetRef> Asset(size_t column) const;

    // "LevelConfig line 7, cell 2", for error texts.
    std::string Where(size_t column) const;

private:
    std::string_view _fileName;
    int _lineNumber;
    std::vector<std::string_view> _cells;
};

}  // namespace Tolmar::CSVConfig
