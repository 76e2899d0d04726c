/*
 * Collects the problems of a pack run in one list behind a mutex, formats them for display, and
 * reads text and JSON files so that failures land in that same list. ReadTextFile and ParseJson
 * record an error and return an empty optional, so a caller tests the result and need not report
 * the failure again.
 */
#include "pack/diagnostics.h"

#include <fstream>
#include <sstream>

#include "engine/bundle/text_position.h"
#include "engine/core/json_error.h"

namespace pack {

void Diagnostics::Error(const std::filesystem::path& file, std::string message, size_t line) {
    std::lock_guard lock(mutex_);
    items_.push_back({file, line, std::move(message), false});
}

void Diagnostics::Warning(const std::filesystem::path& file, std::string message, size_t line) {
    std::lock_guard lock(mutex_);
    items_.push_back({file, line, std::move(message), true});
}

// Takes no lock itself: ErrorCount locks the same non-recursive mutex, so locking here too would
// deadlock.
bool Diagnostics::HasErrors() const { return ErrorCount() > 0; }

size_t Diagnostics::ErrorCount() const {
    std::lock_guard lock(mutex_);
    size_t count = 0;
    for (const Diagnostic& item : items_) count += item.warning ? 0 : 1;
    return count;
}

// Returns a copy made under the lock, so the caller can walk it while other threads still add
// items.
std::vector<Diagnostic> Diagnostics::Items() const {
    std::lock_guard lock(mutex_);
    return items_;
}

std::string Diagnostics::Format(const Diagnostic& item, const std::filesystem::path& base) {
    std::string text;
    if (!item.file.empty()) {
        std::filesystem::path shown = item.file;
        std::error_code ec;
        auto relative = std::filesystem::relative(item.file, base, ec);
        // A relative path starting with ".." lies outside `base`; the path is then shown as it was
        // given.
        if (!ec && !relative.empty() && *relative.begin() != "..") shown = relative;
        text = shown.generic_string();
        if (item.line > 0) text += ":" + std::to_string(item.line);
        text += ": ";
    }
    text += item.warning ? "warning: " : "error: ";
    return text + item.message;
}

std::optional<nlohmann::json> ParseJson(const std::filesystem::path& file, std::string_view text,
                                        Diagnostics& diagnostics) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        // Bad syntax, and numbers past a double ("1e400"), which nlohmann raises as out_of_range.
        const size_t line = engine::JsonErrorLine(text, error);
        std::string what = engine::JsonErrorMessage(error);
        // A parse error goes on "parse error at line 1, column 2: ..."; the file and line already say where.
        if (dynamic_cast<const nlohmann::json::parse_error*>(&error)) {
            if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
        }
        diagnostics.Error(file, "not valid JSON: " + what, line);
        return std::nullopt;
    }
}

size_t LineOfJsonString(std::string_view text, std::string_view value) {
    const std::string quoted = nlohmann::json(std::string(value)).dump();
    const size_t at = text.find(quoted);
    return at == std::string_view::npos ? 0 : engine::LineAtOffset(text, at);
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& file, Diagnostics& diagnostics) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        diagnostics.Error(file, "cannot be read");
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file sets failbit on `text`, not on `in`, and so comes back as an empty string
    // instead of none.
    text << in.rdbuf();
    if (in.bad()) {
        diagnostics.Error(file, "cannot be read");
        return std::nullopt;
    }
    return text.str();
}

}  // namespace pack
