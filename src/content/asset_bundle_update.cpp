// Content updates: the server's catalogue, the list of bundles to fetch, and adopting the new catalogue.
#include <algorithm>
#include <functional>
#include <system_error>

#include "content/asset_bundle_downloader.h"
#include "content/asset_bundle_manager.h"
#include "engine/core/log.h"
#include "engine/platform/http/http.h"
#include "engine/task/awaiters.h"

namespace Tolmar::ABM {

namespace fs = std::filesystem;
using engine::Debug;

// Brings the local catalogue up to the server's version. CheckUpdateAsync drives the sequence:
// fetch the server's catalogue, compare version numbers, list the bundles to fetch, wait for
// permission if a handler was given, download, then merge and save. The new catalogue is adopted
// only after the downloads succeeded, so an update that ends earlier leaves the local one in use.
// The working groups registered here are the ones the manager's Update reports progress for.
engine::Task<std::optional<VersionConfig>> AssetBundleManager::LoadRemoteVersionFile(
    engine::CancellationToken cancellationToken) {
    if (!_remoteUrl) {
        Debug::LogError("The server catalogue cannot be fetched: no content server is set up");
        co_return std::nullopt;
    }
    const std::string url = RemoteVersionConfigFileURL();
    engine::platform::HttpOptions options;
    options.timeoutSeconds = 8;
    options.maxBodyBytes = MaxCatalogueBytes;
    const engine::platform::HttpResponse response =
        co_await engine::platform::Http::GetAsync(url, options, std::move(cancellationToken));
    if (!response.Succeeded()) {
        Debug::LogError("The server catalogue could not be fetched: " + response.error);
        co_return std::nullopt;
    }
    try {
        // Only CatalogueError is turned into an empty result; an exception of another type would
        // leave through the task.
        co_return VersionConfig::ParseJson(response.body);
    } catch (const CatalogueError& error) {
        Debug::LogError("The server catalogue " + url + " is not used. " + error.what());
    }
    co_return std::nullopt;
}

std::vector<AssetBundleInfo> AssetBundleManager::GetUpdateList(const VersionConfig& remoteVersionConfig) const {
    std::vector<AssetBundleInfo> list;
    list.reserve(16);
    for (const AssetBundleInfo& remote : remoteVersionConfig.Bundles) {
        // Server-only bundles are fetched when first needed, never in advance.
        if (remote.Type() != AssetBundleStoreType::Local) continue;
        auto local = _bundleInfoDict.find(remote.Name);
        if (local != _bundleInfoDict.end()) {
            std::error_code error;
            // A known bundle is skipped when its content is unchanged or the new file is already
            // on disk, for instance from an earlier update that did not complete. If the existence
            // check itself fails it counts as absent and the bundle is listed. Names new to the
            // local catalogue are listed without either check.
            if (AssetBundleInfo::SameMD5(local->second.MD5, remote.MD5) || fs::exists(GetUpdatedPath(remote), error))
                continue;
        }
        list.push_back(remote);
    }
    return list;
}

bool AssetBundleManager::ApplyNewVersionConfig(const VersionConfig& newVersionConfig) {
    // The merge works on a copy, so a failed validation leaves the catalogue in use untouched.
    // Only the version number and the bundles are taken over. Local version 5 with A and B, merged
    // with server version 6 holding A and C, gives version 6 with A updated, B kept and C added.
    VersionConfig merged = _versionConfig;
    merged.VersionNum = newVersionConfig.VersionNum;
    for (const AssetBundleInfo& incoming : newVersionConfig.Bundles) {
        auto local = std::find_if(merged.Bundles.begin(), merged.Bundles.end(),
                                  [&](const AssetBundleInfo& info) { return info.Name == incoming.Name; });
        if (local == merged.Bundles.end()) {
            merged.Bundles.push_back(incoming);
            continue;
        }
        // The kind stays what this app shipped it as.
        local->Dependency = incoming.Dependency;
        local->Encrypted = incoming.Encrypted;
        local->Size = incoming.Size;
        local->MD5 = incoming.MD5;
    }
    // The merge of two sound catalogues can still close a dependency cycle; it must not be saved then.
    try {
        // An example of such a cycle: locally X needs Y, while the server's catalogue no longer
        // lists X but has Y needing X. The merge keeps the local X, and the two then need each
        // other.
        merged.Validate();
    } catch (const CatalogueError& error) {
        Debug::LogError("The server catalogue " + std::to_string(newVersionConfig.VersionNum) +
                        " is not used: merged with the local one, " + error.what() + "; the local catalogue stays");
        return false;
    }
    // Put in place first because SaveVersionConfig writes out this member. UseCatalogue then
    // receives its own copy and rebuilds the dictionary and the version number from it.
    _versionConfig = std::move(merged);
    SaveVersionConfig();
    UseCatalogue(_versionConfig);
    return true;
}

void AssetBundleManager::RemoveWorkingGroup(const std::shared_ptr<AssetBundleDownloadGroup>& group) {
    std::erase(_workingGroups, group);
}

engine::Task<bool> AssetBundleManager::CheckUpdateAsync(
    std::shared_ptr<IAssetBundleDownloadGroupListener> downloadGroupListener, UpdateNeeded onNeedUpdateHandler,
    engine::CancellationToken cancellationToken) {
    const engine::CancellationToken token = TokenOr(std::move(cancellationToken));
    // Cleared before the first wait, so permission given for an earlier check does not start this
    // one.
    _updatingPermitted = false;
    std::optional<VersionConfig> remote = co_await LoadRemoteVersionFile(token);
    if (!remote) co_return false;
    // An equal version counts as up to date: local 7 against server 7 returns true without
    // comparing any bundles.
    if (_versionConfig.VersionNum >= remote->VersionNum) co_return true;

    std::vector<AssetBundleInfo> list = GetUpdateList(*remote);
    // With nothing to download the catalogue is still adopted, since the version number and the
    // entries of server-only bundles may have changed.
    if (list.empty()) co_return ApplyNewVersionConfig(*remote);
    auto group = std::make_shared<AssetBundleDownloadGroup>(engine::Ptr<AssetBundleManager>(this),
                                                            std::move(downloadGroupListener));
    group->AddAssetBundleInfos(list);
    if (onNeedUpdateHandler) {
        // Called before the wait begins, so a handler may call StartUpdating() directly and the
        // download goes ahead.
        onNeedUpdateHandler(group->CalculateTotalSize());
        std::function<bool()> permitted = [this] { return _updatingPermitted; };
        co_await engine::WaitUntil(std::move(permitted), token);
    }

    // Registered only after permission was given, so listeners hear no progress while the player
    // is still being asked.
    _workingGroups.push_back(group);
    // However the update ends, its group stops reporting progress.
    struct Working {
        // The manager may be destroyed while the download is suspended. The weak pointer lets the
        // destructor skip the raw manager pointer then, and otherwise keeps the manager alive
        // during the call.
        std::weak_ptr<engine::Object> self;
        AssetBundleManager* manager;
        std::shared_ptr<AssetBundleDownloadGroup> group;
        ~Working() {
            if (auto keep = self.lock()) manager->RemoveWorkingGroup(group);
        }
    } working{weak_from_this(), this, group};

    co_await group->Download(6, token);
    // Success is tested first, so a failed download never reaches the merge, and the saved
    // catalogue does not name files that did not arrive.
    co_return group->Success() && ApplyNewVersionConfig(*remote);
}

}  // namespace Tolmar::ABM
