/*
 * Splits configuration text into numbered lines and comma-separated cells, and converts cells to
 * typed values. CsvText keeps its own copy of the text, and its lines and the cells cut from them
 * are views into that copy, so it has to outlive them. The TryParse functions report failure by
 * their result; the CsvCells readers turn it into a ConfigParseError naming file, line and column.
 */
#include "config/csv_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "config/config_error.h"
#include "content/asset_ref.h"

namespace Tolmar::CSVConfig {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The white space a decimal number may carry before and after it: tab, line feed, vertical tab, form
// feed, carriage return and space.
bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimNumberSpace(std::string_view text) {
    while (!text.empty() && IsNumberSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsNumberSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Folds ASCII letters only, whatever the locale; other bytes compare exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

CsvText::CsvText(std::string_view text) {
    // Editors on Windows often save with a byte-order mark; it is no part of the first line.
    if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
    _text.assign(text);
    // The views are cut from the copy, not from the caller's text, which may go away sooner.
    std::string_view all = _text;
    size_t start = 0;
    int number = 1;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] != '\n' && all[i] != '\r') continue;
        // Blank and skipped lines are numbered too, so error messages match the line numbers in an
        // editor.
        _lines.push_back({number++, all.substr(start, i - start)});
        // Takes "\r\n" as one line end. In "a\r\nb" the next line starts at index 3 and is number
        // 2; otherwise an empty line would come between.
        if (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // The rest after the last line end. It is empty when the text ends with a line break, and
    // IsSkipped drops it then.
    _lines.push_back({number, all.substr(start)});
}

// Only the first character counts, so a line that begins with a space is data even if a '#'
// follows.
bool CsvText::IsSkipped(std::string_view line, CsvFileKind kind) {
    if (line.empty()) return true;
    switch (line.front()) {
        case '\0':
        case '#':
        case '%':
        case '$':
            return true;
        // In a constant file such a line is data.
        case '?':
            return kind == CsvFileKind::Table;
        default:
            return false;
    }
}

// There is no quoting or escaping: each comma separates. "a,,b," gives four cells, the second and
// fourth empty, and an empty line gives one empty cell.
std::vector<std::string_view> SplitCells(std::string_view line) {
    std::vector<std::string_view> cells;
    size_t start = 0;
    while (true) {
        size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            cells.push_back(line.substr(start));
            return cells;
        }
        cells.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

// The output is written only on success, so a caller's default survives a failed parse.
bool TryParseInt32(std::string_view text, int32_t& value) {
    text = TrimNumberSpace(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    // Read the magnitude wide, so "-2147483648" fits and anything larger is out of range.
    uint64_t magnitude = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // The number has to use up the whole text: "12a" and "1.5" fail here.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    constexpr uint64_t kMax = std::numeric_limits<int32_t>::max();
    // The limit is 2147483647, or 2147483648 after a minus sign.
    if (magnitude > kMax + (negative ? 1 : 0)) return false;
    // Negated in 64 bits, because 2147483648 does not fit an int32_t before the sign is applied.
    value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
    return true;
}

bool TryParseFloat(std::string_view text, float& value) {
    text = TrimNumberSpace(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Digits or a point must come first: no second sign, and no "inf" or "nan" (never a tuning value).
    if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.')) return false;
    float magnitude = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // Rejects trailing characters as in "1.5x", a lone point, and values beyond the range of float
    // such as "1e50".
    if (error != std::errc() || end != text.data() + text.size()) return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

[[noreturn]] void ThrowNotInteger(std::string_view text, std::string_view where) {
    throw ConfigParseError(std::string(where) + ": " + Quoted(text) + " is not a 32-bit integer");
}

[[noreturn]] void ThrowNotNumber(std::string_view text, std::string_view where) {
    throw ConfigParseError(std::string(where) + ": " + Quoted(text) + " is not a number");
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

bool ContainsIgnoreCase(std::string_view text, std::string_view part) {
    if (part.size() > text.size()) return false;
    for (size_t i = 0; i + part.size() <= text.size(); ++i) {
        if (EqualsIgnoreCase(text.substr(i, part.size()), part)) return true;
    }
    return false;
}

CsvCells::CsvCells(std::string_view fileName, const CsvLine& line)
    : _fileName(fileName), _lineNumber(line.number), _cells(SplitCells(line.text)) {}

std::string CsvCells::Where(size_t column) const {
    // Columns are indexed from 0 in code but shown from 1.
    return std::string(_fileName) + " line " + std::to_string(_lineNumber) + ", column " + std::to_string(column + 1);
}

void CsvCells::Int(size_t column, int32_t& value) const {
    std::string_view cell = Text(column);
    // An empty cell keeps the field's default. A cell holding just a space is not empty, and
    // raises because nothing is left after trimming.
    if (!cell.empty() && !TryParseInt32(cell, value)) ThrowNotInteger(cell, Where(column));
}

void CsvCells::Float(size_t column, float& value) const {
    std::string_view cell = Text(column);
    if (!cell.empty() && !TryParseFloat(cell, value)) ThrowNotNumber(cell, Where(column));
}

void CsvCells::Bool(size_t column, bool& value) const {
    std::string_view cell = Text(column);
    // Any other text, "1" or " True" included, gives false without an error; an empty cell keeps
    // the default.
    if (!cell.empty()) value = EqualsIgnoreCase(cell, "True");
}

void CsvCells::IntList(size_t column, std::vector<int32_t>& list) const {
    std::string_view cell = Text(column);
    // For "1||3" the pieces are "1", an empty one that is skipped, and "3". The last piece ends at
    // the cell's size, 4, which puts start at 5 and ends the loop.
    for (size_t start = 0; start <= cell.size();) {
        size_t bar = std::min(cell.find('|', start), cell.size());
        std::string_view piece = cell.substr(start, bar - start);
        start = bar + 1;
        if (piece.empty()) continue;
        int32_t value = 0;
        if (!TryParseInt32(piece, value)) ThrowNotInteger(piece, Where(column));
        // Appends to what the list already holds; it is not cleared first.
        list.push_back(value);
    }
}

std::shared_ptr<ABM::AssetRef> CsvCells::Asset(size_t column) const {
    return ABM::AssetRef::Parse(std::string(Text(column)));
}

}  // namespace Tolmar::CSVConfig
