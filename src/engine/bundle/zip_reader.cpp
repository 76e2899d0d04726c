/*
 * Opens a zip archive with libzip, indexes its file entries once, and unpacks single entries on
 * request. Both ways of opening end in IndexEntries, which refuses the whole archive for one bad
 * or repeated name, so a reader that reaches a caller has a complete index. Read then goes from
 * name to archive index to bytes, and turns each libzip failure into a BundleError.
 */
#include "engine/bundle/zip_reader.h"

#include <zip.h>

#include "engine/bundle/archive_path.h"
#include "engine/bundle/bundle_error.h"
#include "engine/bundle/zip_library.h"

namespace engine {
namespace {

// Copies the text before zip_error_fini, which may free the string behind it. The error is used up
// by this call.
std::string ErrorText(zip_error_t* error) {
    std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

}  // namespace

ZipReader::ZipReader(zip_t* archive, std::shared_ptr<const platform::Bytes> data, std::string label)
    : archive_(archive), data_(std::move(data)), label_(std::move(label)) {}

// Discarding closes the archive without writing. This body runs before the members are destroyed,
// so data_ still holds the memory libzip reads from.
ZipReader::~ZipReader() {
    if (archive_) zip_discard(archive_);
}

std::unique_ptr<ZipReader> ZipReader::OpenFile(const std::filesystem::path& path, const std::string& label) {
    EnsureZipLibraryReady();
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        // zip_open reports a bare code, which has to be wrapped in a zip_error_t to get its text.
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        throw BundleError(label, {}, "cannot open '" + path.string() + "' as a bundle archive: " + ErrorText(&error));
    }
    // The reader owns the archive before indexing starts, so a throw from IndexEntries still
    // closes it.
    std::unique_ptr<ZipReader> reader(new ZipReader(archive, nullptr, label));
    reader->IndexEntries();
    return reader;
}

std::unique_ptr<ZipReader> ZipReader::OpenMemory(std::shared_ptr<const platform::Bytes> data,
                                                 const std::string& label) {
    if (!data || data->empty()) throw BundleError(label, {}, "the bundle data is empty");
    EnsureZipLibraryReady();
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer; it reads from it in place, which is why the
    // reader keeps `data`.
    zip_source_t* source = zip_source_buffer_create(data->data(), data->size(), 0, &error);
    if (!source) throw BundleError(label, {}, "cannot read the bundle data: " + ErrorText(&error));
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        // A failed open leaves the source with the caller; after a successful one the archive owns
        // it.
        zip_source_free(source);
        throw BundleError(label, {}, "the data is not a bundle archive: " + ErrorText(&error));
    }
    zip_error_fini(&error);
    std::unique_ptr<ZipReader> reader(new ZipReader(archive, std::move(data), label));
    reader->IndexEntries();
    return reader;
}

void ZipReader::IndexEntries() {
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!raw) throw BundleError(label_, {}, "entry #" + std::to_string(i + 1) + " has no readable name");
        std::string name = raw;
        const bool directory = !name.empty() && name.back() == '/';
        if (auto problem = ArchivePathProblem(name, directory)) {
            throw BundleError(label_, {}, "archive entry '" + name + "' is refused: " + *problem);
        }
        if (directory) continue;
        // Keeps the archive's own index, which counts directories too: for "a/" then "a/x.png",
        // the file is names_[0] but index 1.
        if (!index_.emplace(name, static_cast<uint64_t>(i)).second) {
            throw BundleError(label_, {}, "archive entry '" + name + "' occurs twice");
        }
        names_.push_back(std::move(name));
    }
}

platform::Bytes ZipReader::Read(const std::string& name, const std::string& asset) const {
    auto it = index_.find(name);
    if (it == index_.end()) throw BundleError(label_, asset, "file '" + name + "' is not in the archive");
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, it->second, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        throw BundleError(label_, asset, "cannot read the size of '" + name + "': " + zip_strerror(archive_));
    }
    // Checked before the buffer is allocated, because the size is only what the archive records.
    if (stat.size > kMaxEntrySize) {
        throw BundleError(
            label_, asset,
            "file '" + name + "' is " + std::to_string(stat.size) + " bytes, more than a bundle entry may hold");
    }
    zip_file_t* file = zip_fopen_index(archive_, it->second, 0);
    if (!file) throw BundleError(label_, asset, "cannot open '" + name + "': " + zip_strerror(archive_));
    platform::Bytes bytes(static_cast<size_t>(stat.size));
    size_t filled = 0;
    std::string failure;
    // zip_fread may deliver less than was asked for, so the loop goes on from `filled`.
    while (filled < bytes.size()) {
        const zip_int64_t got = zip_fread(file, bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            failure = zip_file_strerror(file);
            break;
        }
        if (got == 0) {
            failure = "the entry ends early";
            break;
        }
        filled += static_cast<size_t>(got);
    }
    // Reading to the end is what makes libzip compare the CRC.
    if (failure.empty()) {
        // At the true end this read gives 0. For an empty entry the loop above is skipped and this
        // is the only read.
        uint8_t extra;
        const zip_int64_t more = zip_fread(file, &extra, 1);
        if (more < 0)
            failure = zip_file_strerror(file);
        else if (more > 0)
            failure = "the entry is longer than its recorded size";
    }
    // `failure` holds its own copy of the message, so the file can be closed before the throw.
    zip_fclose(file);
    if (!failure.empty()) throw BundleError(label_, asset, "file '" + name + "' is damaged: " + failure);
    return bytes;
}

}  // namespace engine
