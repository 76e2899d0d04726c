/*
 * Registers a log handler on construction and removes it on destruction, so a test creates a
 * LogCapture before the code it watches and searches the lines afterwards.
 */
#pragma once
// Collects engine log lines for the lifetime of the object.

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace test {

struct LogLine {
    engine::LogLevel level;
    std::string message;
};

class LogCapture {
public:
    LogCapture() {
        // The handler captures this, so the object must stay where it was built; the deleted copy
        // constructor also prevents moves.
        id_ = engine::Debug::AddHandler([this](engine::LogLevel level, std::string_view message) {
            lines.push_back({level, std::string(message)});
        });
    }
    ~LogCapture() { engine::Debug::RemoveHandler(id_); }
    LogCapture(const LogCapture&) = delete;

    // Lines at or above Error (Error, Assert, Exception).
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (auto& l : lines) {
            if (l.level != engine::LogLevel::Log && l.level != engine::LogLevel::Warning) out.push_back(l.message);
        }
        return out;
    }
    // Searches messages of every level, case-sensitively.
    bool Contains(std::string_view text) const {
        for (auto& l : lines) {
            if (l.message.find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::vector<LogLine> lines;

private:
    int id_ = 0;
};

}  // namespace test
