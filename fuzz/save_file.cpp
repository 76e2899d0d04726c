// Feeds bytes to the save-file reader as the content of a file on disk. A SaveFileError is the reader's
// answer to a damaged or foreign file; anything else escaping, or a sanitizer report, is a fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/save_file.h"

namespace {

using engine::platform::SaveFile;

// The fuzzer may write any key-derivation cost into the header, up to millions of iterations per run;
// keep it small so runs stay fast. A file the seed tool wrote keeps its own small count.
constexpr uint32_t kMaxFuzzIterations = 64;
constexpr size_t kIterationsOffset = 8;

std::filesystem::path FilePath() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("findscape-fuzz-save-" + std::to_string(::getpid()) + ".gdb");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetConsoleOutput(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.size() >= kIterationsOffset + 4) {
        uint32_t iterations = 0;
        for (int i = 3; i >= 0; --i) iterations = (iterations << 8) | bytes[kIterationsOffset + i];
        if (iterations > kMaxFuzzIterations) {
            iterations = 1 + iterations % kMaxFuzzIterations;
            for (int i = 0; i < 4; ++i) bytes[kIterationsOffset + i] = static_cast<uint8_t>(iterations >> (8 * i));
        }
    }
    {
        std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    try {
        SaveFile file = SaveFile::Open(FilePath(), {"fuzz-password"});
        for (const auto& [key, value] : file.Document().items()) (void)file.Has(key);
    } catch (const engine::platform::SaveFileError&) {
    }
    return 0;
}
