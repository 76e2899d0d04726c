#include "engine/bundle/zip_library.h"

#include <zip.h>

#include <mutex>

namespace engine {

void EnsureZipLibraryReady() {
    static std::once_flag once;
    std::call_once(once, [] {
        zip_error_t error;
        zip_error_init(&error);
        // An empty writable buffer: opening it for writing reaches the statics whatever libzip decides next.
        if (zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error)) {
            if (zip_t* archive = zip_open_from_source(source, ZIP_TRUNCATE, &error)) {
                zip_discard(archive);
            } else {
                zip_source_free(source);
            }
        }
        zip_error_fini(&error);
    });
}

}  // namespace engine
