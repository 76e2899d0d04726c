#pragma once
// Writes a zip archive into memory (libzip). The output depends on the entries alone: fixed timestamps and
// attributes, entries in the given order, so unchanged content gives byte-identical bundles and digests.

#include <string>
#include <vector>

#include "engine/platform/bytes.h"

namespace pack {

struct ZipEntry {
    std::string name;
    engine::platform::Bytes data;
    bool compress = true;  // already-compressed data (PNG, OGG) is stored as it is
};

// Throws std::runtime_error when libzip fails.
engine::platform::Bytes WriteZip(const std::vector<ZipEntry>& entries);

}  // namespace pack
