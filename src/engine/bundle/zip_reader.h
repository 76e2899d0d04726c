#pragma once
// A read-only zip archive (libzip), from a file or from bytes in memory. Opening checks the archive's
// consistency and every entry name (archive_path.h); reading checks each entry's CRC. Not thread-safe: one
// thread at a time.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/bytes.h"

typedef struct zip zip_t;

namespace engine {

class ZipReader {
public:
    // Both throw BundleError naming `label` when the data is not a sound zip archive or an entry name is refused.
    static std::unique_ptr<ZipReader> OpenFile(const std::filesystem::path& path, const std::string& label);
    static std::unique_ptr<ZipReader> OpenMemory(std::shared_ptr<const platform::Bytes> data, const std::string& label);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Errors name the bundle by this from now on (its name, once the manifest gave it).
    void SetLabel(std::string label) { label_ = std::move(label); }

    // The file entries (directory entries left out), in archive order.
    const std::vector<std::string>& EntryNames() const { return names_; }
    bool Has(const std::string& name) const { return index_.count(name) != 0; }
    // The entry's bytes. Throws BundleError naming `label` and `asset` when it is missing, too large or damaged.
    platform::Bytes Read(const std::string& name, const std::string& asset) const;

    // Entries larger than this are refused rather than unpacked.
    static constexpr uint64_t kMaxEntrySize = uint64_t{1} << 30;

private:
    ZipReader(zip_t* archive, std::shared_ptr<const platform::Bytes> data, std::string label);
    void IndexEntries();

    zip_t* archive_;
    std::shared_ptr<const platform::Bytes> data_;  // the memory the archive reads from, if any
    std::string label_;
    std::vector<std::string> names_;
    std::map<std::string, uint64_t, std::less<>> index_;
};

}  // namespace engine
