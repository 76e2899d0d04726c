#include "content/asset_ref.h"

namespace Tolmar::ABM {

namespace {

bool IsBlank(const std::string& text) {
    for (char c : text) {
        if (c != ' ' && (c < '\t' || c > '\r')) return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<AssetRef> AssetRef::Parse(const std::string& content) {
    if (IsBlank(content)) return nullptr;
    if (auto it = Cache.find(content); it != Cache.end()) return it->second;
    size_t slash = content.rfind('/');
    if (slash == std::string::npos) return nullptr;
    auto ref = std::make_shared<AssetRef>();
    if (content.back() == '*') {
        std::string path = content.substr(0, content.size() - 1);
        ref->_assetName = path.substr(slash + 1);
        ref->_assetBundlePath = std::move(path);
    } else {
        ref->_assetBundlePath = content.substr(0, slash);
        ref->_assetName = content.substr(slash + 1);
    }
    Cache.emplace(content, ref);
    return ref;
}

}  // namespace Tolmar::ABM
