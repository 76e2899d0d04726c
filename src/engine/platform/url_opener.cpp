#include "engine/platform/url_opener.h"

#include <utility>

#include "engine/core/log.h"

namespace engine::platform {
namespace {

UrlOpener::Opener opener;

bool IsWebAddress(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    for (unsigned char c : url) {
        if (c <= ' ' || c == 0x7F) return false;  // no spaces or control characters in an address
    }
    return true;
}

}  // namespace

void UrlOpener::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        Debug::LogError("Not opening " + url + ": not a web address");
        return;
    }
    if (opener) {
        opener(url);
    } else {
        Debug::Log("Opening the address " + url);
    }
}

UrlOpener::Opener UrlOpener::SetOpener(Opener next) { return std::exchange(opener, std::move(next)); }

}  // namespace engine::platform
