#pragma once
// Shared pieces of the HTTP tests: a local server, a scratch folder, and frame stepping until a transfer is
// done.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/platform/http/http.h"
#include "engine/platform/temp_folder.h"
#include "support/engine_fixture.h"
#include "support/http_server.h"

namespace httptest {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Bytes that differ from position to position, so a shifted or dropped piece shows.
inline std::string Pattern(size_t size) {
    std::string out(size, '\0');
    uint32_t x = 2463534242u;
    for (char& c : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    return out;
}

inline std::filesystem::path PartFile(std::filesystem::path file) {
    file += ".part";
    return file;
}

// Files left in a folder, recursively.
inline std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    for (auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) out.push_back(std::filesystem::relative(entry.path(), folder).string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

class HttpTest : public testing::Test {
protected:
    static bool RunUntil(const std::function<bool()>& done) { return test::StepUntil(done); }

    static bool Finish(const engine::platform::HttpRequest& request) {
        return RunUntil([&] { return request.IsDone(); });
    }

    template <class T>
    static bool Finish(const engine::Task<T>& task) {
        return RunUntil([&] { return task.IsCompleted(); });
    }

    void TearDown() override { EXPECT_EQ(engine::platform::Http::ActiveCount(), 0u) << "a transfer outlived its test"; }

    test::HttpServer server_;
    test::TempFolder folder_;
};

}  // namespace httptest
