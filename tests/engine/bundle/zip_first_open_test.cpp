// The first archive opens of a process, racing on fresh threads. libzip fills its capability masks lazily,
// so the race can only be shown in a process that has opened no archive yet: each round forks a child whose
// threads all open their first archives at the same moment.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/bundle/zip_reader.h"
#include "pack/zip_writer.h"

namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 40;

// In the child: every thread writes an archive and reads it back; the exit code counts the failures.
[[noreturn]] void RaceFirstOpens() {
    std::atomic<int> waiting{kThreads};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0) {
            }
            try {
                auto bytes = std::make_shared<engine::platform::Bytes>(
                    pack::WriteZip({{"entry.txt", engine::platform::Bytes(16, static_cast<uint8_t>(i))}}));
                auto reader = engine::ZipReader::OpenMemory(bytes, "race");
                if (!reader->Has("entry.txt")) failures.fetch_add(1);
            } catch (...) {
                failures.fetch_add(1);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    _exit(failures.load());
}

TEST(ZipFirstOpen, ArchivesOpenedOnManyThreadsAtOnceAllOpen) {
    for (int round = 0; round < kRounds; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) RaceFirstOpens();
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "round " << round;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "round " << round << ": threads whose archive failed";
    }
}

}  // namespace
