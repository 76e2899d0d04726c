/*
 * Estimates internet reachability from the state of the local network interfaces, without sending
 * anything. A stored override takes precedence; otherwise the interface list is searched for one
 * usable address. Setting an override also arranges for an engine reset to clear it.
 */
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <optional>

#include "engine/core/engine.h"
#include "engine/platform/http/http.h"

namespace engine::platform {
namespace {

std::optional<NetworkReachability>& Override() {
    static std::optional<NetworkReachability> value;
    return value;
}

bool IsLinkLocal(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
        return (ip & 0xFFFF0000u) == 0xA9FE0000u;  // 169.254.0.0/16
    }
    // Treats every other family as IPv6, so callers must filter families first.
    return IN6_IS_ADDR_LINKLOCAL(&reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr);
}

// True when some interface other than loopback is up and running with a routable-looking address. When the
// system cannot say, true: a request is then tried and its own failure tells.
bool HasNetworkInterface() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return true;
    bool found = false;
    for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        const sockaddr* address = entry->ifa_addr;
        // An entry may have no address at all, or one of another family such as a link-layer
        // address.
        if (!address || (address->sa_family != AF_INET && address->sa_family != AF_INET6)) continue;
        unsigned flags = entry->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
        found = !IsLinkLocal(address);
    }
    ::freeifaddrs(list);
    return found;
}

}  // namespace

NetworkReachability Http::InternetReachability() {
    if (Override()) return *Override();
    return HasNetworkInterface() ? NetworkReachability::ReachableViaLocalAreaNetwork
                                 : NetworkReachability::NotReachable;
}

void Http::SetInternetReachabilityOverride(std::optional<NetworkReachability> reachability) {
    // The static initialiser runs once, so repeated calls add a single reset handler.
    static const bool registered = [] {
        Engine::Get().AddResetHandler([] { Override().reset(); });
        return true;
    }();
    (void)registered;
    Override() = reachability;
}

}  // namespace engine::platform
