// A writer killed at any moment must leave the previous or a newer complete document, never a damaged one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <random>

#include "engine/platform/save_file.h"
#include "engine/platform/temp_folder.h"

namespace engine::platform {
namespace {

const SaveFileSettings kSettings{"crash-account", 1000};

// The document's size changes with the counter, so a torn write could not pass as a whole one.
std::string Payload(int64_t counter) {
    return std::string(static_cast<size_t>(50 + counter * 37 % 2000), static_cast<char>('a' + counter % 26));
}

// Saves ever newer documents until killed; tells the parent through `ready` after the first save.
[[noreturn]] void WriteForever(const std::filesystem::path& path, int ready) {
    try {
        SaveFile file = SaveFile::Open(path, kSettings);
        int64_t counter = file.Get<int64_t>("counter");
        for (bool told = false;; told = true) {
            ++counter;
            file.Set("counter", counter);
            file.Set("payload", Payload(counter));
            file.Save();
            if (!told && ::write(ready, "!", 1) != 1) ::_exit(4);
        }
    } catch (...) {
        ::_exit(3);
    }
}

TEST(SaveFileCrashTest, KilledWriterLeavesACompleteDocument) {
    test::TempFolder folder;
    const std::filesystem::path path = folder / "A_BagDataModel.gdb";
    {
        SaveFile file = SaveFile::Create(path, kSettings);
        file.Set("counter", 0);
        file.Set("payload", Payload(0));
        file.Save();
    }

    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> pauseMicroseconds(0, 3000);
    int64_t last = 0;
    for (int round = 0; round < 200; ++round) {
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            WriteForever(path, pipe[1]);
        }
        ::close(pipe[1]);
        char byte = 0;
        const bool saved = ::read(pipe[0], &byte, 1) == 1;
        ::close(pipe[0]);
        ::usleep(static_cast<useconds_t>(pauseMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(saved && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer failed by itself in round " << round << " (status " << status << ")";

        std::optional<SaveFile> loaded;
        try {
            loaded.emplace(SaveFile::Open(path, kSettings));
        } catch (const SaveFileError& e) {
            FAIL() << "round " << round << ": " << e.what();
        }
        const int64_t counter = loaded->Get<int64_t>("counter");
        ASSERT_GT(counter, last) << "round " << round << " lost a completed save";
        ASSERT_EQ(loaded->Get<std::string>("payload"), Payload(counter)) << "round " << round;
        last = counter;
    }
}

}  // namespace
}  // namespace engine::platform
