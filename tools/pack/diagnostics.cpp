/*
 * Gathers content problems behind one mutex, turns them into printable lines, and holds the text
 * and JSON readers that report into the same collection. A reader that fails records the error
 * itself and returns an empty optional, so its caller only has to skip that file. Whether a run
 * failed is decided by counting the entries that are not warnings.
 */
#include "pack/diagnostics.h"

#include <fstream>
#include <sstream>

#include "engine/bundle/text_position.h"

namespace pack {

void Diagnostics::Error(const std::filesystem::path& file, std::string message, size_t line) {
    std::lock_guard lock(mutex_);
    items_.push_back({file, line, std::move(message), false});
}

void Diagnostics::Warning(const std::filesystem::path& file, std::string message, size_t line) {
    std::lock_guard lock(mutex_);
    items_.push_back({file, line, std::move(message), true});
}

bool Diagnostics::HasErrors() const { return ErrorCount() > 0; }

size_t Diagnostics::ErrorCount() const {
    std::lock_guard lock(mutex_);
    size_t count = 0;
    for (const Diagnostic& item : items_) count += item.warning ? 0 : 1;
    return count;
}

// Returns a copy, so the caller can walk the list without the lock while other threads still add
// to it.
std::vector<Diagnostic> Diagnostics::Items() const {
    std::lock_guard lock(mutex_);
    return items_;
}

std::string Diagnostics::Format(const Diagnostic& item, const std::filesystem::path& base) {
    std::string text;
    if (!item.file.empty()) {
        std::filesystem::path shown = item.file;
        std::error_code ec;
        // A relative path that starts with ".." leaves `base`, so the path is then shown as it was
        // given: base /c and file /d/a.json give ../d/a.json, shown as /d/a.json.
        auto relative = std::filesystem::relative(item.file, base, ec);
        if (!ec && !relative.empty() && *relative.begin() != "..") shown = relative;
        text = shown.generic_string();
        if (item.line > 0) text += ":" + std::to_string(item.line);
        text += ": ";
    }
    text += item.warning ? "warning: " : "error: ";
    return text + item.message;
}

std::optional<nlohmann::json> ParseJson(const std::filesystem::path& file, std::string_view text, Diagnostics& diagnostics) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        // nlohmann counts bytes from 1, so the offset is one less. A byte of 0 has to stay 0,
        // because the unsigned subtraction would wrap round.
        const size_t line = engine::LineAtOffset(text, error.byte == 0 ? 0 : error.byte - 1);
        // nlohmann's text starts with "[json.exception.parse_error.101] parse error at line 1, column 2: ...";
        // the file and line already say where, so keep what follows the position.
        std::string what = error.what();
        if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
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
    // An empty file inserts no characters, which sets failbit on `text` but not on `in`, so it
    // comes back as an empty string and not as an error.
    text << in.rdbuf();
    if (in.bad()) {
        diagnostics.Error(file, "cannot be read");
        return std::nullopt;
    }
    return text.str();
}

}  // namespace pack
