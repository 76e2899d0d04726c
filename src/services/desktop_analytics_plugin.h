#pragma once
// The desktop stand-in of the analytics plug-in: every call on its instance is one JSON line of "analytics.jsonl"
// in the data folder ({"class", "method", "args"}), appended and flushed per call. Past 1 MiB the file becomes
// "analytics.1.jsonl" (replacing the one before) and a new one begins. Values under names that suggest a secret
// (password, secret, token, credential) are written as "[redacted]".

#include <cstdint>
#include <filesystem>

namespace App::SDK {

struct DesktopAnalyticsPlugin {
    static constexpr const char* FileName = "analytics.jsonl";
    static constexpr const char* RotatedFileName = "analytics.1.jsonl";
    static constexpr uintmax_t MaxFileBytes = 1024 * 1024;

    static std::filesystem::path FilePath();
};

}  // namespace App::SDK
