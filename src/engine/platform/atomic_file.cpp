/*
 * Replaces whole files by way of a flushed temporary file and a rename, reads them back in full,
 * and moves damaged ones out of the way. Failing system calls become filesystem_error exceptions
 * that carry the path and the errno value. Descriptors are owned by a small scope guard, so they
 * are closed on every exit, thrown or not. A process-wide byte budget can stand in for a full
 * disk, and only the write path consults it.
 */
#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <system_error>

#include "engine/platform/persistence.h"

namespace engine::platform {
namespace {

// The error number is a parameter so that callers can save errno before a cleanup call changes it.
[[noreturn]] void Fail(const char* what, const std::filesystem::path& path, int error) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

// Sole owner of a descriptor, hence not copyable: a copy would close the same number twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    // Called directly when the result of close matters; the destructor ignores it. Setting fd_ to
    // -1 makes a later call, including the destructor's, do nothing.
    int Close() {
        int result = 0;
        if (fd_ >= 0) result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// The simulated free space; -1 when there is no budget.
std::atomic<int64_t> simulatedSpace{-1};

// write(2), or what a full disk does once the simulated space is used up.
ssize_t Write(int fd, const uint8_t* data, size_t size) {
    // Space is claimed before writing. With 10 bytes left and 25 to write, this call writes at
    // most 10, and the next finds 0 and fails with ENOSPC. If another thread changes the budget
    // meanwhile, the exchange fails, reloads space and the share is worked out again; a budget
    // lifted to -1 ends the loop and the full size is written.
    int64_t space = simulatedSpace.load();
    while (space >= 0) {
        const int64_t taken = std::min<int64_t>(space, static_cast<int64_t>(size));
        if (taken == 0) {
            errno = ENOSPC;
            return -1;
        }
        if (simulatedSpace.compare_exchange_weak(space, space - taken)) {
            size = static_cast<size_t>(taken);
            break;
        }
    }
    return ::write(fd, data, size);
}

// A write may take fewer bytes than asked, so each round continues from done; one interrupted by a
// signal is simply tried again.
void WriteAll(int fd, ByteView data, const std::filesystem::path& path) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = Write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("cannot write", path, errno);
        }
        done += static_cast<size_t>(n);
    }
}

}  // namespace

void SimulateDiskSpace(std::optional<uint64_t> bytes) {
    // Capped because a count above INT64_MAX would turn negative in the conversion and read as no
    // budget.
    simulatedSpace = bytes ? static_cast<int64_t>(std::min<uint64_t>(*bytes, INT64_MAX)) : -1;
}

void WriteFileAtomically(const std::filesystem::path& path, ByteView data, FileSharing sharing) {
    std::filesystem::path folder = path.parent_path();
    // A bare file name has an empty parent path, which can be neither created nor opened; "."
    // names the same folder.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw std::filesystem::filesystem_error("cannot create the folder for", path, ec);

    // The temporary file must sit beside the target, since rename cannot cross file systems. Its
    // name is fixed, so two simultaneous writers of one path would share it.
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        // A temporary file left by a kill keeps its old mode through O_TRUNC; start from a new one.
        ::unlink(temp.c_str());
        const mode_t mode = sharing == FileSharing::Shared ? 0644 : 0600;
        Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
        if (fd.Get() < 0) Fail("cannot create", temp, errno);
        try {
            WriteAll(fd.Get(), data, temp);
            // The flush must come before the rename; otherwise a crash could leave the final name
            // on data that never reached the disk.
            if (::fsync(fd.Get()) != 0) Fail("cannot flush", temp, errno);
            // Closed explicitly because close can report a late write error, which must stop the
            // rename.
            if (fd.Close() != 0) Fail("cannot close", temp, errno);
        } catch (...) {
            ::unlink(temp.c_str());
            throw;
        }
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        // Saved first, as unlink may overwrite errno.
        int error = errno;
        ::unlink(temp.c_str());
        Fail("cannot replace", path, error);
    }
    // From here on the new content is already in place, so an exception means that its durability
    // is unconfirmed, not that the old file remains.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0) Fail("cannot open the folder of", path, errno);
    // Some file systems cannot flush a folder (EINVAL); the rename is then as durable as they allow.
    if (::fsync(dir.Get()) != 0 && errno != EINVAL) Fail("cannot flush the folder of", path, errno);
    PersistWrites();
}

std::optional<Bytes> ReadFileIfExists(const std::filesystem::path& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        // Only a missing file gives none. A refusal such as EACCES throws, so a caller does not
        // take an existing file for an absent one.
        if (errno == ENOENT) return std::nullopt;
        Fail("cannot open", path, errno);
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) Fail("cannot read", path, errno);
    // A folder can be opened read-only without error, so it is turned away here.
    if (S_ISDIR(info.st_mode)) Fail("cannot read", path, EISDIR);
    Bytes data;
    // The size is only a hint for the allocation; the loop reads until end of file, so a file that
    // grew or shrank since fstat is still read to its end.
    data.reserve(static_cast<size_t>(info.st_size));
    uint8_t chunk[16 * 1024];
    for (;;) {
        ssize_t n = ::read(fd.Get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("cannot read", path, errno);
        }
        if (n == 0) break;
        data.insert(data.end(), chunk, chunk + n);
    }
    return data;
}

std::filesystem::path SetAside(const std::filesystem::path& path) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, ".unreadable-%Y%m%d-%H%M%S", &utc);
    std::filesystem::path aside = path;
    aside += stamp;
    std::error_code ec;
    // Starts from the plain path each time so suffixes do not pile up: the stamped name is tried
    // first, then the same with "-2", then "-3". An error from exists counts as not taken and ends
    // the search; the rename below throws if it fails.
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
        aside = path;
        aside += std::string(stamp) + "-" + std::to_string(n);
    }
    std::filesystem::rename(path, aside);
    return aside;
}

}  // namespace engine::platform
