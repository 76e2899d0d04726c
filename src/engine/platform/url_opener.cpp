/*
 * Hands each address to the opener held in one process-wide variable, or logs it while that is
 * empty.
 */
#include "engine/platform/url_opener.h"

#include <utility>

#include "engine/core/log.h"

namespace engine::platform {
namespace {
UrlOpener::Opener opener;
}

void UrlOpener::Open(const std::string& url) {
    if (opener) {
        opener(url);
    } else {
        Debug::Log("Opening the address " + url);
    }
}

// Returning the old opener lets a caller put it back.
UrlOpener::Opener UrlOpener::SetOpener(Opener next) { return std::exchange(opener, std::move(next)); }

}  // namespace engine::platform
