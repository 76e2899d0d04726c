#include "engine/core/assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

void AssertFailed(const char* condition, std::string_view message, const char* file, int line) {
    // Straight to stderr: the engine log may be switched off, and the process ends here.
    std::fprintf(stderr, "%s:%d: ENGINE_ASSERT(%s) failed: %.*s\n", file, line, condition,
                 static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine::detail
