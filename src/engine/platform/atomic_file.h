#pragma once
// Whole-file reads and crash-safe whole-file writes, shared by the save files, the preference store and the
// device identifier.

#include <filesystem>
#include <optional>

#include "engine/platform/bytes.h"

namespace engine::platform {

// Replaces the file so that a crash at any moment leaves either the old content or the new, never a mix:
// the data goes to "<name>.tmp" in the same folder, which is flushed to disk (fsync) and renamed over the
// file; then the folder is flushed so the rename itself is durable. Creates missing folders. Raises
// std::filesystem::filesystem_error naming the file.
void WriteFileAtomically(const std::filesystem::path& path, ByteView data);

// The whole file; none when it does not exist. Other failures raise std::filesystem::filesystem_error.
std::optional<Bytes> ReadFileIfExists(const std::filesystem::path& path);

}  // namespace engine::platform
