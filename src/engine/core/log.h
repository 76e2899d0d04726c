#pragma once
// The engine log: five levels, one switch that silences its ordinary lines, handler hooks and an optional
// log file. Safe to call from any thread; handlers run on the calling thread under the log's lock.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Log, Warning, Error, Assert, Exception };

const char* LogLevelName(LogLevel level);

class Debug {
public:
    using Handler = std::function<void(LogLevel, std::string_view message)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogAssertion(std::string_view message);
    static void LogException(const std::exception& error, std::string_view context = {});
    static void LogException(std::exception_ptr error, std::string_view context = {});
    // Logs an assertion message when the condition is false.
    static void Assert(bool condition, std::string_view message);
    static void Write(LogLevel level, std::string_view message);
    // Past the switch: for a developer's own lines, which must show whatever the game switched off.
    static void WriteUnfiltered(LogLevel level, std::string_view message);

    // The master switch; when off, ordinary lines (Log) reach nothing. Warnings and worse always reach
    // the console, the file and the handlers: a failure must never go unseen.
    static void SetEnabled(bool enabled);
    static bool Enabled();

    // Writing to standard error is on by default; tests and the headless demo may silence it.
    static void SetConsoleOutput(bool on);

    static int AddHandler(Handler handler);
    static void RemoveHandler(int id);

    // Appends every message that passes the switch to the file; an empty path closes it. Returns false
    // when it cannot be opened. When the file grows past `maxBytes` it is renamed "<file>.1" (replacing
    // the one before) and a new file begun, so the log never holds more than twice that.
    static constexpr uintmax_t kDefaultLogFileBytes = 1024 * 1024;
    static bool SetLogFile(const std::filesystem::path& path, uintmax_t maxBytes = kDefaultLogFileBytes);
};

// Describes an exception for a log line: its message, or a fixed text for non-standard exceptions.
std::string DescribeException(std::exception_ptr error);

}  // namespace engine
