#pragma once
// Runs a command through the shell and keeps what it printed (stdout and stderr) and its exit code.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace test_scripts {

struct Output {
    int exitCode = -1;
    std::string text;  // stdout and stderr
};

inline Output RunScript(const std::string& command) {
    Output output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return output;
    std::array<char, 4096> buffer;
    while (size_t read = fread(buffer.data(), 1, buffer.size(), pipe)) output.text.append(buffer.data(), read);
    const int status = pclose(pipe);
    output.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

}  // namespace test_scripts
