#pragma once
// Whole-file reads and crash-safe whole-file writes, shared by the save files, the preference store and the
// device identifier.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/platform/bytes.h"

namespace engine::platform {

// Replaces the file so that a crash at any moment leaves either the old content or the new, never a mix:
// the data goes to "<name>.tmp" in the same folder, which is flushed to disk (fsync) and renamed over the
// file; then the folder is flushed so the rename itself is durable. Creates missing folders. Raises
// std::filesystem::filesystem_error naming the file.
// Player data stays the user's own (Private, 0600); built content must be readable by everyone who runs the
// game (Shared, 0644 less the umask).
enum class FileSharing { Private, Shared };
void WriteFileAtomically(const std::filesystem::path& path, ByteView data, FileSharing sharing = FileSharing::Private);

// For tests of a full disk: with a budget set, the writes of WriteFileAtomically together take at most that
// many more bytes and then fail as a full disk does (ENOSPC, inside the write); none lifts it.
void SimulateDiskSpace(std::optional<uint64_t> bytes);

// The whole file; none when it does not exist. Other failures raise std::filesystem::filesystem_error.
std::optional<Bytes> ReadFileIfExists(const std::filesystem::path& path);

// Keeps a damaged file for a later look instead of overwriting it: renames it to
// "<name>.unreadable-<UTC time>" (with "-2", "-3"... when that name is taken) and returns the new path.
// Raises std::filesystem::filesystem_error when it cannot be renamed.
std::filesystem::path SetAside(const std::filesystem::path& path);

}  // namespace engine::platform
