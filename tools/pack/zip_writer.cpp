/*
 * Builds a zip archive in a libzip memory buffer and returns its bytes. Entries are queued on an
 * archive opened over that buffer, zip_close writes them out, and only then is the buffer read
 * back.
 */
#include "pack/zip_writer.h"

#include <zip.h>

#include <stdexcept>

#include "engine/bundle/zip_library.h"

namespace pack {
namespace {

[[noreturn]] void Fail(const std::string& what, zip_error_t* error) {
    std::string text = what + ": " + zip_error_strerror(error);
    throw std::runtime_error(text);
}

}  // namespace

engine::platform::Bytes WriteZip(const std::vector<ZipEntry>& entries) {
    engine::EnsureZipLibraryReady();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) Fail("cannot make an archive buffer", &error);
    // Keep the buffer past zip_close, which writes into it and would otherwise free it.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(buffer);
        Fail("cannot start an archive", &error);
    }
    // The message is copied first because zip_discard frees the archive that owns it. The discard
    // drops the archive's hold on the buffer, zip_source_free the one kept above.
    auto abandon = [&](const std::string& what) {
        std::string text = what + ": " + zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(buffer);
        throw std::runtime_error(text);
    };
    for (const ZipEntry& entry : entries) {
        // libzip neither copies nor frees this data and reads it in zip_close, so the entries must
        // stay unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
        if (!source) abandon("cannot add '" + entry.name + "'");
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // zip_file_add takes over the source only when it succeeds.
            zip_source_free(source);
            abandon("cannot add '" + entry.name + "'");
        }
        const auto at = static_cast<zip_uint64_t>(index);
        // The DOS date packs years since 1980, month and day: (1 << 5) | 1 is year 0, month 1, day
        // 1. The Unix mode, a regular file with 0644, sits in the upper 16 bits.
        if (zip_set_file_compression(archive, at, entry.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                     entry.compress ? 9 : 0) != 0 ||
            zip_file_set_dostime(archive, at, 0, (1 << 5) | 1, 0) != 0 ||  // 1980-01-01 00:00
            zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, 0100644u << 16) != 0) {
            abandon("cannot set up '" + entry.name + "'");
        }
    }
    // A failed close leaves the archive open, so abandon can still discard it; after success the
    // pointer is dead and later failures free only the buffer.
    if (zip_close(archive) != 0) abandon("cannot write the archive");

    engine::platform::Bytes bytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer, &stat) != 0 || zip_source_open(buffer) != 0) {
        zip_source_free(buffer);
        throw std::runtime_error("cannot read the written archive back");
    }
    bytes.resize(static_cast<size_t>(stat.size));
    const zip_int64_t read = zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    zip_source_free(buffer);
    // A short read also counts as failure.
    if (read < 0 || static_cast<size_t>(read) != bytes.size())
        throw std::runtime_error("cannot read the written archive back");
    return bytes;
}

}  // namespace pack
