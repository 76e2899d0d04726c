#include "engine/platform/persistence.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::platform {

void PersistWrites() {
#ifdef __EMSCRIPTEN__
    // The page's findscapePersist runs FS.syncfs, one at a time, again when asked while one runs.
    MAIN_THREAD_EM_ASM({
        if (Module.findscapePersist) Module.findscapePersist();
    });
#endif
}

}  // namespace engine::platform
