#pragma once
// This app's page in the app store, for rating it (RateUsUtils) or updating it (AppUpdateUtility). The address
// goes to the platform's URL opener, the desktop's stand-in for the store's view intent.

#include <string>

namespace App::SDK {

struct StorePage {
    static constexpr const char* Host = "play.google.com";
    static constexpr const char* PackageIdentifier = "com.tolmar.findscape";

    // "https://" Host "/store/apps/details?id=" and the package identifier.
    static std::string Address(const std::string& packageIdentifier = PackageIdentifier);
    static void Open();
};

}  // namespace App::SDK

// The apple id names the page on the other store; it is not used here.
struct RateUsUtils {
    static void Link(const std::string& appleAppId);
};

struct AppUpdateUtility {
    static void OpenStore(const std::string& appleAppId);
};
