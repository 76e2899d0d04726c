/*
 * Opens this app's store page in the platform's URL opener; the rating and update helpers both end
 * in StorePage::Open and ignore their argument.
 */
#include "services/store_page.h"

#include "engine/platform/url_opener.h"

namespace App::SDK {

std::string StorePage::Address(const std::string& packageIdentifier) {
    return std::string("https://") + Host + "/store/apps/details?id=" + packageIdentifier;
}

void StorePage::Open() { engine::platform::UrlOpener::Open(Address()); }

}  // namespace App::SDK

void RateUsUtils::Link(const std::string&) { App::SDK::StorePage::Open(); }

void AppUpdateUtility::OpenStore(const std::string&) { App::SDK::StorePage::Open(); }
