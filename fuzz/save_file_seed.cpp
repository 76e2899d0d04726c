// Writes a valid save file for the save-file fuzzer's seed corpus: the fuzzer's password, a small
// key-derivation cost, and a document like the game's settings block.
#include <cstdio>
#include <filesystem>

#include "engine/platform/save_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FILE\n", argv[0]);
        return 2;
    }
    using engine::platform::SaveFile;
    SaveFile file = SaveFile::Create(std::filesystem::absolute(argv[1]), {"fuzz-password", 16});
    file.Set("MusicOn", true);
    file.Set("Language", "English");
    file.Set("Level", 7);
    file.Save();
    return 0;
}
