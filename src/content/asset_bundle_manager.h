#pragma once
// AssetBundleManager: the single entry point through which the game gets content.
//
//   auto* manager = AssetBundleManager::Instance();
//   manager->Init("assetpack/vc", password);                           // reads the catalogue
//   auto layer = co_await manager->LoadAssetAsync<engine::Template>("ui/main/MainLayer");
//   auto icons = co_await manager->LoadAssetWithSubAssetsAsync<engine::Sprite>("ui/main", "Icons");
//   manager->UnloadAssetBundle("ui/main");                              // one reference per load
//
// It opens bundles asynchronously with their dependencies (deciphering them, and fetching server-only
// bundles on first use), keeps every open bundle in a cache with reference counts, loads assets out of them
// and closes them again. A persistent entry is never counted and never closed by the counted unloads.
// Concurrent opens of one bundle share one load: the entry is reserved before anything waits, and every open
// request counts.
//
// Files: the catalogue (version_config.h) names each bundle; a packaged bundle is P/R/name.bytes, an updated
// or downloaded one W/V/R/name_md5.bytes (P the packaged folder, W the writable folder, V the app version,
// R the catalogue's bundle folder). The packaged catalogue is the built-in resource C.bytes, the updated
// one W/V/C.bytes (C = "assetpack/vc").
//
// A load that ends without a bundle (the file is missing, damaged or does not decipher, a download failed,
// the load was cancelled) removes its reserved entry and gives back the dependencies it had opened, so the
// cache holds only bundles that are open or still opening, and a later load tries again. Loads waiting on
// the same entry get none, or, when the load they waited on was cancelled, open the bundle themselves.
//
// Main thread only. The manager lives on a node named "AssetBundleManager" that survives scene changes;
// destroying it cancels its loads and closes every bundle with the objects loaded from it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "content/version_config.h"
#include "engine/bundle/asset_bundle.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"

namespace Tolmar::ABM {

class AssetBundleDownloadGroup;
class IAssetBundleDownloadGroupListener;

// The total size in bytes of a needed update.
using UpdateNeeded = std::function<void(uint64_t totalSize)>;

class AssetBundleManager : public engine::Component {
public:
    static constexpr std::string_view Suffix = ".bytes";
    // The most a server catalogue may hold; a larger answer is refused before it fills the memory.
    static constexpr uint64_t MaxCatalogueBytes = 4 * 1024 * 1024;

    // One cache entry per bundle name.
    class AssetBundleCache {
    public:
        enum class State { Opening, Open, Ended };

        AssetBundleCache(std::string name, std::shared_ptr<engine::AssetBundle> bundle, bool persistent);

        const std::string Name;
        // The open bundle; null while it is being opened.
        const std::shared_ptr<engine::AssetBundle>& AssetBundle() const { return _assetBundle; }
        const bool Persistent;
        int32_t ReferenceCount() const { return _referenceCount; }
        bool InUse() const { return _referenceCount > 0 || Persistent; }
        State GetState() const { return _state; }

        // +1 unless persistent.
        void Retain();
        // Unless persistent: -refCount; at 0 or below an open bundle is closed with every object loaded from it.
        void Release(int32_t refCount);

    private:
        friend class AssetBundleManager;
        void Open(std::shared_ptr<engine::AssetBundle> bundle);
        void Close(bool unloadAllLoadedObjects);

        std::shared_ptr<engine::AssetBundle> _assetBundle;
        int32_t _referenceCount;
        State _state;
        bool _canceled = false;                        // the opening load was cancelled
        bool _fromUpdatedFolder = false;               // opened from a downloaded or updated file
        std::vector<std::string> _openedDependencies;  // each holds one reference for this entry
    };

    AssetBundleManager();
    AssetBundleManager(const AssetBundleManager&) = delete;
    ~AssetBundleManager() override;

    // The manager; made on first use on a new node "AssetBundleManager" that survives scene changes.
    static AssetBundleManager* Instance();

    // ---- catalogue ----

    // Stores the bundle password and reads the catalogue. CatalogueError when the packaged catalogue is
    // missing or unreadable.
    void Init(std::string localVersionFilePath, std::string password);
    // Uses the updated catalogue unless it is older than the packaged one, in which case the updated one's
    // folder is deleted with everything in it. An updated catalogue that cannot be read is logged and left
    // unused.
    void LoadLocalVersionFile(std::string relativeFilePath);

    const std::unordered_map<std::string, AssetBundleInfo>& BundleInfoDict() const { return _bundleInfoDict; }
    const VersionConfig& GetVersionConfig() const { return _versionConfig; }
    int32_t VersionNumber() const { return _versionNumber; }
    // In catalogue order.
    std::vector<std::string> GetAllBundleNames() const;
    bool AssetBundleExists(const std::string& bundleName) const;
    // None for a name not in the catalogue.
    std::optional<std::vector<std::string>> GetAssetBundleDependency(const std::string& bundleName) const;
    // 0 for a name not in the catalogue.
    uint32_t GetAssetBundleSize(const std::string& bundleName) const;

    // ---- locations ----

    std::filesystem::path GetUpdatedVersionFilePath() const;
    std::filesystem::path GetInPackagePath(const std::string& bundleName) const;
    std::filesystem::path GetUpdatedPath(const AssetBundleInfo& info) const;
    std::string GetRemotePath(const AssetBundleInfo& info) const;
    std::string RemoteVersionNumberFileURL() const;
    std::string RemoteVersionConfigFileURL() const;
    void SetupRemote(std::string remoteUrl);
    const std::optional<std::string>& RemoteUrl() const { return _remoteUrl; }
    // Why the bundle last failed to open or to give an asset (its file and the cause); empty when it never did.
    std::string LastFailure(const std::string& bundleName) const;

    // Writes the catalogue in use to GetUpdatedVersionFilePath(), atomically, creating its folder.
    void SaveVersionConfig();
    // Deciphers a bundle file with the bundle password; none when it does not decipher.
    std::optional<engine::platform::Bytes> Decrypt(engine::platform::Bytes data) const;

    // ---- loading ----
    // Without a token the manager's lifetime token is used (cancelled when the manager is destroyed).

    // Opens a bundle and its dependencies; one reference unless the entry is persistent. None (logged) for a
    // name not in the catalogue, a failed download or a file that does not open.
    engine::Task<engine::Ptr<engine::AssetBundle>> LoadAssetBundleAsync(
        std::string bundleName, bool persistent = false, engine::CancellationToken cancellationToken = {});

    // One asset of the type; none (logged) when the bundle or the asset cannot be had. Adds one reference to
    // the bundle whenever the bundle opened.
    engine::Task<std::shared_ptr<engine::Object>> LoadAssetAsync(std::string bundleName, std::string assetName,
                                                                 engine::AssetType type,
                                                                 engine::CancellationToken cancellationToken = {});
    // "bundle/asset"; std::invalid_argument "Invalid path: ..." when it cannot be split.
    engine::Task<std::shared_ptr<engine::Object>> LoadAssetAsync(std::string path, engine::AssetType type,
                                                                 engine::CancellationToken cancellationToken = {});
    template <class T>
    engine::Task<std::shared_ptr<T>> LoadAssetAsync(std::string bundleName, std::string assetName,
                                                    engine::CancellationToken cancellationToken = {}) {
        co_return std::dynamic_pointer_cast<T>(co_await LoadAssetAsync(
            std::move(bundleName), std::move(assetName), engine::AssetTypeFor<T>::value, std::move(cancellationToken)));
    }
    template <class T>
    engine::Task<std::shared_ptr<T>> LoadAssetAsync(std::string path,
                                                    engine::CancellationToken cancellationToken = {}) {
        co_return std::dynamic_pointer_cast<T>(
            co_await LoadAssetAsync(std::move(path), engine::AssetTypeFor<T>::value, std::move(cancellationToken)));
    }
    // The same, telling whether the load took a reference on the bundle (for handles that count them).
    engine::Task<std::shared_ptr<engine::Object>> LoadAssetCountedAsync(std::string bundleName, std::string assetName,
                                                                        engine::AssetType type,
                                                                        engine::CancellationToken cancellationToken,
                                                                        bool& bundleRetained);

    // The asset and its sub-assets (an atlas and its sprites) that are T, in order; none (logged) when
    // nothing loaded. A bundle that did not open ends the task with BundleError.
    template <class T>
    engine::Task<std::optional<std::vector<std::shared_ptr<T>>>> LoadAssetWithSubAssetsAsync(std::string bundleName,
                                                                                             std::string assetName) {
        auto objects = co_await LoadAssetWithSubAssetsObjectsAsync(std::move(bundleName), std::move(assetName));
        if (!objects) co_return std::nullopt;
        co_return engine::AssetBundle::Only<T>(*objects);
    }
    template <class T>
    engine::Task<std::optional<std::vector<std::shared_ptr<T>>>> LoadAssetWithSubAssetsAsync(std::string path) {
        auto [bundle, asset] = SplitPathOrThrow(path);
        co_return co_await LoadAssetWithSubAssetsAsync<T>(std::move(bundle), std::move(asset));
    }
    // Every asset of type T; none (logged) when there are none, or when the load is cancelled. A bundle that
    // did not open ends the task with BundleError.
    template <class T>
    engine::Task<std::optional<std::vector<std::shared_ptr<T>>>> LoadAllAssetsAsync(std::string bundleName) {
        auto objects = co_await LoadAllAssetsObjectsAsync(std::move(bundleName), engine::AssetTypeFor<T>::value);
        if (!objects) co_return std::nullopt;
        co_return engine::AssetBundle::Only<T>(*objects);
    }

    // Synchronous, from a bundle that is open already; adds no reference. None (logged) otherwise.
    std::shared_ptr<engine::Object> LoadFromCachedAssetBundle(const std::string& assetBundleName,
                                                              const std::string& assetName, engine::AssetType type);
    template <class T>
    std::shared_ptr<T> LoadFromCachedAssetBundle(const std::string& assetBundleName, const std::string& assetName) {
        return std::dynamic_pointer_cast<T>(
            LoadFromCachedAssetBundle(assetBundleName, assetName, engine::AssetTypeFor<T>::value));
    }

    AssetBundleCache* GetCachedAssetBundle(const std::string& bundleName) const;
    bool TryGetCachedAssetBundle(const std::string& assetBundleName,
                                 engine::Ptr<engine::AssetBundle>& assetBundle) const;
    // Registers an entry (reference count 1 unless persistent); an entry that exists keeps its bundle, and
    // giving it a second one is logged as a duplicate.
    AssetBundleCache& CacheAssetBundle(const std::string& assetBundleName,
                                       std::shared_ptr<engine::AssetBundle> assetBundle, bool persistent);

    // Gives back references; at 0 the bundle closes with its objects, and its dependencies are given back.
    void UnloadAssetBundle(const std::string& bundleName, int32_t refCount = 1);
    // Closes every entry (persistent ones only when asked), whatever its count.
    void UnloadAllAssetBundles(bool unloadAllLoadedObjects, bool includePersistent);
    // Closes every entry that is not in use.
    void UnloadUnusedAssetBundles();

    // ---- content updates ----

    // Compares the server's catalogue with the local one, downloads the changed bundles (six at a time) and on
    // success adopts the server's catalogue. With a handler, the download waits for StartUpdating(). True when
    // there was nothing to do or the update succeeded.
    engine::Task<bool> CheckUpdateAsync(std::shared_ptr<IAssetBundleDownloadGroupListener> downloadGroupListener,
                                        UpdateNeeded onNeedUpdateHandler = {},
                                        engine::CancellationToken cancellationToken = {});
    // The server's catalogue; none (logged) when it cannot be had within 8 seconds or is not a catalogue.
    engine::Task<std::optional<VersionConfig>> LoadRemoteVersionFile(engine::CancellationToken cancellationToken = {});
    // The server's shipped bundles whose content differs from the local catalogue's and is not here yet.
    std::vector<AssetBundleInfo> GetUpdateList(const VersionConfig& remoteVersionConfig) const;
    // Merges the new catalogue into the local one, saves it, and uses it. False, with the local catalogue
    // kept and the reason logged, when the merge is no sound catalogue (it closes a dependency cycle).
    bool ApplyNewVersionConfig(const VersionConfig& newVersionConfig);
    void StartUpdating() { _updatingPermitted = true; }
    const std::vector<std::shared_ptr<AssetBundleDownloadGroup>>& WorkingGroups() const { return _workingGroups; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    static AssetBundleManager* CreateInstance();
    static std::pair<std::string, std::string> SplitPathOrThrow(const std::string& path);

    engine::CancellationToken TokenOr(engine::CancellationToken token) const;
    engine::Task<engine::Ptr<engine::AssetBundle>> OpenAssetBundleAsync(AssetBundleInfo info, bool persistent,
                                                                        engine::CancellationToken token);
    engine::Task<std::vector<std::string>> OpenDependenciesAsync(std::vector<std::string> names, bool persistent,
                                                                 engine::CancellationToken token);
    // Logs why the bundle failed and keeps it for LastFailure.
    void ReportFailure(const std::string& bundleName, std::string message);
    // Downloads a server-only bundle (or one whose update was damaged) to its updated path; logs a failure.
    engine::Task<bool> FetchAsync(AssetBundleInfo info, std::filesystem::path updatedPath,
                                  engine::CancellationToken token);
    engine::Task<std::shared_ptr<engine::AssetBundle>> OpenFileAsync(std::string name, bool encrypted,
                                                                     std::filesystem::path file,
                                                                     engine::CancellationToken token);
    // An asset of the bundle failed its check: when its file is a download (or an update) not renewed before
    // in this run, the file is deleted and fetched once more (or the packaged copy used) and the entry opens
    // the new file. True when the entry now holds a fresh bundle.
    engine::Task<bool> RenewDamagedAsync(std::string bundleName, std::string why, engine::CancellationToken token);
    // Runs `load` on the bundle; a BundleError renews a damaged download once and runs it again on the new
    // bundle. The last BundleError is logged and kept for LastFailure; the result is then empty.
    template <class T>
    engine::Task<T> LoadCheckedAsync(std::string bundleName, engine::Ptr<engine::AssetBundle> bundle,
                                     std::function<engine::Task<T>(engine::AssetBundle&)> load,
                                     engine::CancellationToken token);
    // Ends an entry whose load did not open a bundle: out of the cache, its dependencies given back.
    void EndEntry(const std::shared_ptr<AssetBundleCache>& entry, bool canceled);
    bool IsCurrent(const std::shared_ptr<AssetBundleCache>& entry) const;
    void ReleaseDependencies(std::vector<std::string> names);

    engine::Task<std::optional<engine::AssetBundle::ObjectList>> LoadAssetWithSubAssetsObjectsAsync(
        std::string bundleName, std::string assetName);
    engine::Task<std::optional<engine::AssetBundle::ObjectList>> LoadAllAssetsObjectsAsync(std::string bundleName,
                                                                                           engine::AssetType type);
    engine::Task<engine::Ptr<engine::AssetBundle>> RequireBundleAsync(std::string bundleName, std::string assetName);

    void UseCatalogue(VersionConfig config);
    // Deletes the temporaries of downloads that a kill cut off.
    void RemoveStrayTemporaries() const;
    void RemoveWorkingGroup(const std::shared_ptr<AssetBundleDownloadGroup>& group);

    static inline engine::Ptr<AssetBundleManager> _instance;

    VersionConfig _versionConfig;
    std::string _versionFileRelativePath;
    std::unordered_map<std::string, AssetBundleInfo> _bundleInfoDict;
    int32_t _versionNumber = 0;
    std::string _password;
    std::optional<std::string> _remoteUrl;
    std::unordered_map<std::string, std::string> _lastFailures;  // bundle name -> why it last failed
    std::unordered_set<std::string> _renewedBundles;             // renewed once after a damaged asset

    std::unordered_map<std::string, std::shared_ptr<AssetBundleCache>> _assetBundleCache;
    engine::CancellationTokenSource _lifetime;

    bool _updatingPermitted = false;
    std::vector<std::shared_ptr<AssetBundleDownloadGroup>> _workingGroups;
};

}  // namespace Tolmar::ABM
