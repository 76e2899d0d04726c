#pragma once
// Content errors and warnings of a pack run. Each names its file and, for text, its line, so the author can
// go straight to it. Safe to add to from several build threads.

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pack {

struct Diagnostic {
    std::filesystem::path file;  // empty for problems of the run as a whole
    size_t line = 0;             // 1-based; 0 when it has no line
    std::string message;
    bool warning = false;
};

class Diagnostics {
public:
    void Error(const std::filesystem::path& file, std::string message, size_t line = 0);
    void Warning(const std::filesystem::path& file, std::string message, size_t line = 0);

    bool HasErrors() const;
    size_t ErrorCount() const;
    std::vector<Diagnostic> Items() const;

    // "bundles/ui/main/MainLayer.template.json:12: error: ..." with the file relative to `base` when inside it.
    static std::string Format(const Diagnostic& item, const std::filesystem::path& base);

private:
    mutable std::mutex mutex_;
    std::vector<Diagnostic> items_;
};

// Parses JSON text; a parse error becomes an error naming the file and the line. None on error.
std::optional<nlohmann::json> ParseJson(const std::filesystem::path& file, std::string_view text,
                                        Diagnostics& diagnostics);

// The line of the first occurrence of `value` written as a JSON string ("...") in `text`, or 0.
size_t LineOfJsonString(std::string_view text, std::string_view value);

// The whole file as text; an unreadable file is an error naming it.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, Diagnostics& diagnostics);

}  // namespace pack
