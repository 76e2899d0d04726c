// The bundle cache: opening bundles with their dependencies, loading assets out of them, closing them.
#include <functional>
#include <system_error>

#include "content/asset_bundle_downloader.h"
#include "content/asset_bundle_manager.h"
#include "content/asset_bundle_utility.h"
#include "engine/bundle/bundle_error.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/task/awaiters.h"

namespace Tolmar::ABM {

namespace fs = std::filesystem;
using engine::Debug;
using State = AssetBundleManager::AssetBundleCache::State;

namespace {

// Uses the overload with an error code, so a missing or unreadable path gives false instead of an
// exception; a directory at that path gives false too.
bool FileExists(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

}  // namespace

// ---- cache entries ----

AssetBundleManager::AssetBundleCache::AssetBundleCache(std::string name, std::shared_ptr<engine::AssetBundle> bundle,
                                                       bool persistent)
    : Name(std::move(name)),
      Persistent(persistent),
      _assetBundle(std::move(bundle)),
      _referenceCount(persistent ? 0 : 1),
      _state(_assetBundle ? State::Open : State::Opening) {}

// The constructor already counts the creator's reference (1), so only later requests call this.
// Persistent entries start at 0 and are never counted.
void AssetBundleManager::AssetBundleCache::Retain() {
    if (!Persistent) ++_referenceCount;
}

// Gives back `refCount` references at once: from 3, releasing 2 leaves 1 and the bundle stays
// open, and releasing 1 more closes it. An entry still opening has no bundle to close here, so its
// state stays Opening; UnloadAssetBundle ends it.
void AssetBundleManager::AssetBundleCache::Release(int32_t refCount) {
    if (Persistent) return;
    _referenceCount -= refCount;
    if (_referenceCount <= 0 && _assetBundle) Close(true);
}

// Fills an entry that was reserved without a bundle. The change of state is what requests waiting
// in LoadAssetBundleAsync look for.
void AssetBundleManager::AssetBundleCache::Open(std::shared_ptr<engine::AssetBundle> bundle) {
    _assetBundle = std::move(bundle);
    _state = State::Open;
}

// May be called repeatedly: the pointer is emptied before Unload, so a second call only sets the
// state again. UnloadAssetBundle relies on this, since Release may have closed the bundle just
// before. Without a bundle it still ends the entry, which wakes the requests waiting for it.
void AssetBundleManager::AssetBundleCache::Close(bool unloadAllLoadedObjects) {
    if (auto bundle = std::exchange(_assetBundle, nullptr)) bundle->Unload(unloadAllLoadedObjects);
    _state = State::Ended;
}

// The map owns the entry, so the pointer holds only while the name stays cached; look it up again
// after a co_await. Null means the name is unknown, while an entry that is still opening is
// returned with no bundle in it.
AssetBundleManager::AssetBundleCache* AssetBundleManager::GetCachedAssetBundle(const std::string& bundleName) const {
    auto it = _assetBundleCache.find(bundleName);
    return it == _assetBundleCache.end() ? nullptr : it->second.get();
}

// Succeeds only for a bundle that is open now; an entry still opening counts as not found. On
// failure the output is reset, so no earlier bundle is left in it. No reference is taken.
bool AssetBundleManager::TryGetCachedAssetBundle(const std::string& assetBundleName,
                                                 engine::Ptr<engine::AssetBundle>& assetBundle) const {
    const AssetBundleCache* entry = GetCachedAssetBundle(assetBundleName);
    if (!entry || !entry->AssetBundle() || !entry->AssetBundle()->IsOpen()) {
        assetBundle.Reset();
        return false;
    }
    assetBundle = entry->AssetBundle();
    return true;
}

// Without a bundle this reserves the name in state Opening; with one it fills the reservation or
// adds an entry that is already open. Filling a filled entry or reserving a name twice is logged
// and changes nothing. For an existing entry `persistent` is ignored: the first caller's choice
// stands.
AssetBundleManager::AssetBundleCache& AssetBundleManager::CacheAssetBundle(
    const std::string& assetBundleName, std::shared_ptr<engine::AssetBundle> assetBundle, bool persistent) {
    if (auto it = _assetBundleCache.find(assetBundleName); it != _assetBundleCache.end()) {
        AssetBundleCache& entry = *it->second;
        if (entry._assetBundle || !assetBundle) {
            Debug::LogError("Cache asset bundle duplicated! name:" + assetBundleName);
        } else {
            entry.Open(std::move(assetBundle));
        }
        return entry;
    }
    auto entry = std::make_shared<AssetBundleCache>(assetBundleName, std::move(assetBundle), persistent);
    _assetBundleCache.emplace(assetBundleName, entry);
    return *entry;
}

// Compares the entry itself, not just its name. While a coroutine waits, its bundle can be
// unloaded and the same name opened again under a new entry, which the older coroutine must leave
// alone. So the opening code asks this again after its waits.
bool AssetBundleManager::IsCurrent(const std::shared_ptr<AssetBundleCache>& entry) const {
    auto it = _assetBundleCache.find(entry->Name);
    return it != _assetBundleCache.end() && it->second == entry;
}

// Ends a load that did not succeed. `canceled` decides what the waiting requests do: after a
// cancelled load they open the bundle anew, after a failed one they return null. The dependency
// list is taken out of the entry before it is released, so ending an entry that was already
// unloaded gives nothing back twice.
void AssetBundleManager::EndEntry(const std::shared_ptr<AssetBundleCache>& entry, bool canceled) {
    entry->_canceled = canceled;
    entry->Close(true);
    if (IsCurrent(entry)) _assetBundleCache.erase(entry->Name);
    ReleaseDependencies(std::exchange(entry->_openedDependencies, {}));
}

// Logs first, because the message is then moved into the map. A later failure of the same bundle
// replaces the earlier text.
void AssetBundleManager::ReportFailure(const std::string& bundleName, std::string message) {
    Debug::LogError(message);
    _lastFailures[bundleName] = std::move(message);
}

std::string AssetBundleManager::LastFailure(const std::string& bundleName) const {
    auto it = _lastFailures.find(bundleName);
    return it == _lastFailures.end() ? std::string() : it->second;
}

// Recursive through UnloadAssetBundle: a dependency that is no longer used releases its own
// dependencies in turn. The list is taken by value, so it does not change while entries are
// closed; names no longer cached are skipped.
void AssetBundleManager::ReleaseDependencies(std::vector<std::string> names) {
    for (const std::string& name : names) UnloadAssetBundle(name);
}

// ---- opening ----

engine::Task<engine::Ptr<engine::AssetBundle>> AssetBundleManager::LoadAssetBundleAsync(
    std::string bundleName, bool persistent, engine::CancellationToken cancellationToken) {
    const engine::CancellationToken token = TokenOr(std::move(cancellationToken));
    // Held weakly, so the wait below does not keep the manager alive. The handler must lock it
    // before it touches any member.
    const std::weak_ptr<engine::Object> self = weak_from_this();
    // The name is looked up afresh in each round, because the cache may have changed during the
    // wait. If the load this request waited on was cancelled, the next round finds either no
    // entry, and opens the bundle below, or the entry of another request that was quicker, and
    // joins that one.
    for (auto it = _assetBundleCache.find(bundleName); it != _assetBundleCache.end();
         it = _assetBundleCache.find(bundleName)) {
        // A shared copy, so the state can still be read after the wait even if the entry has been
        // erased from the cache meanwhile.
        const std::shared_ptr<AssetBundleCache> entry = it->second;
        if (entry->GetState() == State::Ended) {
            // Released to nothing by hand and never unloaded: it no longer names an open bundle.
            _assetBundleCache.erase(it);
            ReleaseDependencies(std::exchange(entry->_openedDependencies, {}));
            break;
        }
        // Counted before the wait, so an unload by another holder takes only that holder's share:
        // the opener's 1 becomes 2 here, and giving one back leaves 1 for this request.
        entry->Retain();
        if (entry->GetState() == State::Opening) {
            // Named, not a temporary of the co_await: GCC 12 destroys lambda temporaries there twice.
            std::function<bool()> settled = [entry] { return entry->GetState() != State::Opening; };
            try {
                co_await engine::WaitUntil(std::move(settled), token);
            } catch (...) {
                // This request is gone: its reference goes with it.
                if (auto keep = self.lock(); keep && IsCurrent(entry)) UnloadAssetBundle(bundleName);
                throw;
            }
        }
        if (entry->GetState() == State::Open) co_return engine::Ptr<engine::AssetBundle>(entry->AssetBundle());
        // The load this one waited on was cancelled, not this one: open the bundle anew.
        if (!entry->_canceled) co_return nullptr;
    }

    // A name the catalogue does not know ends here, before any cache entry is reserved, so a later
    // request can try again once the catalogue has it.
    auto info = _bundleInfoDict.find(bundleName);
    if (info == _bundleInfoDict.end()) {
        ReportFailure(bundleName,
                      "Asset bundle loading asynchronous error! Bundle info not found by name: " + bundleName);
        co_return nullptr;
    }
    co_return co_await OpenAssetBundleAsync(info->second, persistent, token);
}

engine::Task<engine::Ptr<engine::AssetBundle>> AssetBundleManager::OpenAssetBundleAsync(
    AssetBundleInfo info, bool persistent, engine::CancellationToken token) {
    // Opens one bundle under a reserved entry: dependencies first, then the download if there is
    // no file, then the file itself. Each wait can end with the entry unloaded by somebody else,
    // hence the repeated IsCurrent checks.
    const fs::path updatedPath = GetUpdatedPath(info);
    const bool updated = FileExists(updatedPath);
    const bool shipped = info.Type() == AssetBundleStoreType::Local;
    // A file in the updated folder wins over the packaged copy. Without one, a Local bundle opens
    // from the package, and any other bundle gets the updated path, which FetchAsync fills before
    // the file is opened.
    const fs::path file = updated || !shipped ? updatedPath : GetInPackagePath(info.Name);

    // Reserved before anything waits, so concurrent opens of this name wait for this one.
    CacheAssetBundle(info.Name, nullptr, persistent);
    const std::shared_ptr<AssetBundleCache> entry = _assetBundleCache.at(info.Name);
    const std::weak_ptr<engine::Object> self = weak_from_this();
    try {
        std::vector<std::string> dependencies = co_await OpenDependenciesAsync(info.Dependency, persistent, token);
        if (!IsCurrent(entry)) {
            // Unloaded (or unloaded all) while its dependencies opened.
            ReleaseDependencies(std::move(dependencies));
            co_return nullptr;
        }
        // From here the entry owns the references to its dependencies, and whoever ends or unloads
        // it gives them back. That is why the later exits for an entry that is no longer current
        // release nothing themselves.
        entry->_openedDependencies = std::move(dependencies);

        if (!updated && !shipped) {
            const bool downloaded = co_await FetchAsync(info, updatedPath, token);
            // Unloaded during the download. A file that did arrive stays in the updated folder,
            // where the next open finds it.
            if (!IsCurrent(entry)) co_return nullptr;
            if (!downloaded) {
                EndEntry(entry, false);
                co_return nullptr;
            }
        }

        std::shared_ptr<engine::AssetBundle> bundle = co_await OpenFileAsync(info.Name, info.Encrypted, file, token);
        // Only a file that was there from the start gets a second try; a packaged copy or one
        // fetched a moment ago does not. If the entry was unloaded meanwhile, the file is left in
        // place.
        if (!bundle && updated && IsCurrent(entry)) {
            // A damaged update must not stop every later start: drop it and use the packaged copy, or fetch
            // a server-only bundle afresh.
            std::error_code error;
            fs::remove(updatedPath, error);
            Debug::LogError("Asset bundle " + info.Name + ": the updated file " + updatedPath.string() +
                            " does not open and is deleted; " +
                            (shipped ? "the packaged copy is used" : "it is downloaded again"));
            // Named, not a temporary of the co_await: GCC 12 destroys such temporaries twice.
            const fs::path fallback = shipped ? GetInPackagePath(info.Name) : updatedPath;
            bool available = shipped;
            if (!shipped) available = co_await FetchAsync(info, updatedPath, token);
            if (available && IsCurrent(entry))
                bundle = co_await OpenFileAsync(info.Name, info.Encrypted, fallback, token);
        }
        if (!IsCurrent(entry)) {
            // Nobody wants it any more; its dependencies went with its entry.
            if (bundle) bundle->Unload(true);
            co_return nullptr;
        }
        // The reason has already been reported by OpenFileAsync or FetchAsync. Ending the entry as
        // failed makes the waiting requests return null instead of trying again.
        if (!bundle) {
            EndEntry(entry, false);
            co_return nullptr;
        }
        entry->Open(bundle);
        // Checked again instead of reusing `updated`: a server-only bundle may have been
        // downloaded since, and a damaged update removed. RenewDamagedAsync replaces a bundle only
        // when this flag is set.
        entry->_fromUpdatedFolder = FileExists(updatedPath);
        co_return engine::Ptr<engine::AssetBundle>(bundle);
    } catch (const engine::OperationCanceled&) {
        // The manager may have been destroyed during a wait, and EndEntry works on its cache, so
        // it is locked first. Marked as cancelled, so that other requests, whose own tokens may
        // still be live, open the bundle anew.
        if (auto keep = self.lock()) EndEntry(entry, true);
        throw;
    } catch (...) {
        // The exception reaches only the request that opened the bundle; those waiting on the
        // entry get null.
        if (auto keep = self.lock()) EndEntry(entry, false);
        throw;
    }
}

engine::Task<bool> AssetBundleManager::FetchAsync(AssetBundleInfo info, fs::path updatedPath,
                                                  engine::CancellationToken token) {
    // The downloader lives in this coroutine's frame until Download has ended. `info` is copied
    // into it because its name is needed afterwards for the report. A cancellation passes through
    // as an exception and is not recorded as a failure.
    AssetBundleDownloader downloader;
    downloader.Setup(info, GetRemotePath(info), std::move(updatedPath));
    const bool downloaded = co_await downloader.Download(std::move(token));
    if (!downloaded) ReportFailure(info.Name, "Asset bundle downloading failed: " + info.Name);
    co_return downloaded;
}

engine::Task<std::vector<std::string>> AssetBundleManager::OpenDependenciesAsync(std::vector<std::string> names,
                                                                                 bool persistent,
                                                                                 engine::CancellationToken token) {
    // Returns the names that opened, each holding a reference the caller must give back. A
    // dependency that comes back null is left out and does not stop the parent: with a, b and c,
    // where b is null, the result is a and c.
    std::vector<engine::Task<engine::Ptr<engine::AssetBundle>>> loads;
    loads.reserve(names.size());
    for (const std::string& name : names) loads.push_back(LoadAssetBundleAsync(name, persistent, token));

    // Every load is waited for, whatever its outcome, so no reference is left that nobody gives back.
    for (auto& load : loads) {
        // Exceptions are swallowed here only so that the remaining loads are waited for as well;
        // the outcomes are read from the tasks below.
        try {
            co_await load;
        } catch (const engine::MissingReferenceError&) {
            throw;  // the manager is gone
        } catch (...) {
        }
    }
    std::vector<std::string> opened;
    std::exception_ptr failure;
    for (size_t i = 0; i < loads.size(); ++i) {
        if (loads[i].IsCompletedSuccessfully()) {
            if (!loads[i].Result().IsNull()) opened.push_back(names[i]);
        } else if (!failure) {
            failure = loads[i].Exception();
        }
    }
    // One load threw, so the parent will not open and will never own these references; they go
    // back before the first exception, in list order, is passed on.
    if (failure) {
        ReleaseDependencies(std::move(opened));
        std::rethrow_exception(failure);
    }
    co_return opened;
}

engine::Task<std::shared_ptr<engine::AssetBundle>> AssetBundleManager::OpenFileAsync(std::string name, bool encrypted,
                                                                                     fs::path file,
                                                                                     engine::CancellationToken token) {
    // Returns null for a file that cannot be opened, with the reason already reported;
    // OpenAssetBundleAsync takes that null as a damaged file.
    std::shared_ptr<engine::AssetBundle> bundle;
    try {
        // Enciphered files are read and deciphered on the loader's thread, with a copy of the password.
        auto open = encrypted ? engine::AssetBundle::LoadFromFileAsync(
                                    file,
                                    [password = _password](engine::platform::Bytes bytes) {
                                        return AssetBundleUtility::Decrypt(std::move(bytes), password);
                                    })
                              : engine::AssetBundle::LoadFromFileAsync(file);
        bundle = co_await engine::WithCancellation(std::move(open), token);
    } catch (const engine::OperationCanceled&) {
        // Must not become a null result: the caller deletes an updated file that gives null, so a
        // mere cancellation would cost a good file.
        throw;
    } catch (const engine::MissingReferenceError&) {
        throw;
    } catch (const std::exception& error) {
        ReportFailure(name,
                      "Asset bundle " + name + " could not be opened from " + file.string() + ": " + error.what());
        co_return nullptr;
    }
    // A file that opens but holds another bundle is treated like a damaged one, so the caller's
    // fallback applies to it too. It is unloaded only after the message has used its name.
    if (bundle->BundleName() != name) {
        ReportFailure(name, "Asset bundle " + name + " could not be opened from " + file.string() +
                                ": the file holds the bundle '" + bundle->BundleName() + "'");
        bundle->Unload(true);
        co_return nullptr;
    }
    co_return bundle;
}

// ---- loading assets ----

engine::Task<std::shared_ptr<engine::Object>> AssetBundleManager::LoadAssetAsync(
    std::string bundleName, std::string assetName, engine::AssetType type,
    engine::CancellationToken cancellationToken) {
    // Lives in this frame because the counted version writes to it by reference until it ends. The
    // flag is dropped here, yet the bundle's reference stays taken once it has opened, even if the
    // asset is not found.
    bool retained = false;
    co_return co_await LoadAssetCountedAsync(std::move(bundleName), std::move(assetName), type,
                                             std::move(cancellationToken), retained);
}

engine::Task<std::shared_ptr<engine::Object>> AssetBundleManager::LoadAssetAsync(
    std::string path, engine::AssetType type, engine::CancellationToken cancellationToken) {
    auto [bundle, asset] = SplitPathOrThrow(path);
    co_return co_await LoadAssetAsync(std::move(bundle), std::move(asset), type, std::move(cancellationToken));
}

engine::Task<std::shared_ptr<engine::Object>> AssetBundleManager::LoadAssetCountedAsync(
    std::string bundleName, std::string assetName, engine::AssetType type, engine::CancellationToken cancellationToken,
    bool& bundleRetained) {
    // Cleared first, so the flag reads false if opening the bundle throws. It is set before the
    // asset is loaded, so a caller can tell that there is a reference to give back even when the
    // asset fails or the load is cancelled. The referenced variable must outlive the task.
    bundleRetained = false;
    const engine::CancellationToken token = TokenOr(std::move(cancellationToken));
    engine::Ptr<engine::AssetBundle> bundle = co_await LoadAssetBundleAsync(bundleName, false, token);
    bundleRetained = !bundle.IsNull();
    if (bundle.IsNull() || token.IsCancellationRequested()) co_return nullptr;
    // Named, not a temporary of the co_await: GCC 12 destroys such temporaries twice.
    std::function<engine::Task<std::shared_ptr<engine::Object>>(engine::AssetBundle&)> load =
        [assetName, type, token](engine::AssetBundle& open) { return open.LoadAssetAsync(assetName, type, token); };
    std::shared_ptr<engine::Object> asset =
        co_await LoadCheckedAsync<std::shared_ptr<engine::Object>>(bundleName, bundle, std::move(load), token);
    if (!asset) Debug::LogError("Asset loading failed bundle:" + bundleName + ", asset:" + assetName);
    co_return asset;
}

template <class T>
engine::Task<T> AssetBundleManager::LoadCheckedAsync(std::string bundleName, engine::Ptr<engine::AssetBundle> bundle,
                                                     std::function<engine::Task<T>(engine::AssetBundle&)> load,
                                                     engine::CancellationToken token) {
    // Runs `load` at most twice. A BundleError on attempt 0 has the damaged file replaced and
    // leads to attempt 1; a BundleError there is reported and gives an empty T. Other exceptions,
    // cancellation among them, pass straight through.
    for (int attempt = 0;; ++attempt) {
        // Carries the message out of the handler, because C++ does not allow co_await inside a
        // catch block.
        std::string why;
        try {
            co_return co_await load(*bundle.Get());
        } catch (const engine::BundleError& error) {
            why = error.what();
        }
        // Only once: a second failure means the content itself is broken, not the copy on this disk.
        if (attempt > 0 || !co_await RenewDamagedAsync(bundleName, why, token)) {
            ReportFailure(bundleName, why);
            co_return T{};
        }
        // The renewal put another bundle into the entry and unloaded the old one, so the next
        // attempt must take its bundle from the cache again.
        const AssetBundleCache* entry = GetCachedAssetBundle(bundleName);
        if (!entry || !entry->AssetBundle()) co_return T{};
        bundle = entry->AssetBundle();
    }
}

engine::Task<bool> AssetBundleManager::RenewDamagedAsync(std::string bundleName, std::string why,
                                                         engine::CancellationToken token) {
    // Returns true only when a fresh bundle has taken the old one's place in the entry. On false
    // the entry is left as it was, and LoadCheckedAsync reports the original error.
    auto it = _assetBundleCache.find(bundleName);
    auto info = _bundleInfoDict.find(bundleName);
    if (it == _assetBundleCache.end() || info == _bundleInfoDict.end()) co_return false;
    const std::shared_ptr<AssetBundleCache> entry = it->second;
    // Only an open bundle that came from the updated folder can be replaced, and not one whose
    // name is already in the set. The name is inserted before the first wait, so a second load
    // failing on the same bundle meanwhile gets false instead of starting another renewal.
    if (!entry->_fromUpdatedFolder || !entry->AssetBundle() || _renewedBundles.contains(bundleName)) co_return false;
    _renewedBundles.insert(bundleName);

    const bool shipped = info->second.Type() == AssetBundleStoreType::Local;
    const fs::path updatedPath = GetUpdatedPath(info->second);
    std::error_code error;
    fs::remove(updatedPath, error);
    Debug::LogError("Asset bundle " + bundleName + ": the downloaded file " + updatedPath.string() + " is damaged (" +
                    why + ") and is deleted; " + (shipped ? "the packaged copy is used" : "it is downloaded again"));
    const AssetBundleInfo bundleInfo = info->second;  // the catalogue may change while this waits
    const fs::path file = shipped ? GetInPackagePath(bundleName) : updatedPath;
    if (!shipped && !co_await FetchAsync(bundleInfo, updatedPath, token)) co_return false;
    std::shared_ptr<engine::AssetBundle> fresh = co_await OpenFileAsync(bundleName, bundleInfo.Encrypted, file, token);
    if (!fresh) co_return false;
    // Unloaded during the download or the opening: no entry would own the fresh bundle, so it is
    // closed here.
    if (!IsCurrent(entry) || !entry->AssetBundle()) {
        fresh->Unload(true);
        co_return false;
    }
    // Objects already loaded from the old file stay with whoever holds them.
    std::shared_ptr<engine::AssetBundle> old = std::exchange(entry->_assetBundle, fresh);
    // Only the bundle and this flag change; the reference count and the dependencies stay, so
    // holders release as before. With the packaged copy the flag becomes false, and a later error
    // in it is not taken for a damaged download.
    entry->_fromUpdatedFolder = !shipped;
    old->Unload(false);
    co_return true;
}

engine::Task<engine::Ptr<engine::AssetBundle>> AssetBundleManager::RequireBundleAsync(std::string bundleName,
                                                                                      std::string assetName) {
    // Turns the null of a failed open into a BundleError, so callers can use the bundle unchecked.
    // On success a reference has been taken.
    engine::Ptr<engine::AssetBundle> bundle = co_await LoadAssetBundleAsync(bundleName, false, _lifetime.Token());
    if (bundle.IsNull()) throw engine::BundleError(bundleName, assetName, "the bundle did not open");
    co_return bundle;
}

engine::Task<std::optional<engine::AssetBundle::ObjectList>> AssetBundleManager::LoadAssetWithSubAssetsObjectsAsync(
    std::string bundleName, std::string assetName) {
    engine::Ptr<engine::AssetBundle> bundle = co_await RequireBundleAsync(bundleName, assetName);
    const engine::CancellationToken token = _lifetime.Token();
    std::function<engine::Task<engine::AssetBundle::ObjectList>(engine::AssetBundle&)> load =
        [assetName, token](engine::AssetBundle& open) {
            return open.LoadAssetWithSubAssetsAsync(assetName, engine::AssetType::Any, token);
        };
    engine::AssetBundle::ObjectList objects =
        co_await LoadCheckedAsync<engine::AssetBundle::ObjectList>(bundleName, bundle, std::move(load), token);
    // An asset that was not found and a bundle that could not be repaired both arrive as an empty
    // list; the caller sees either a filled list or nullopt.
    if (objects.empty()) {
        Debug::LogError("Asset loading failed bundle:" + bundleName + ", asset:" + assetName);
        co_return std::nullopt;
    }
    co_return objects;
}

engine::Task<std::optional<engine::AssetBundle::ObjectList>> AssetBundleManager::LoadAllAssetsObjectsAsync(
    std::string bundleName, engine::AssetType type) {
    // Outside the try block: a cancellation while the bundle opens reaches the caller as an
    // exception, whereas one while the assets load becomes nullopt.
    engine::Ptr<engine::AssetBundle> bundle = co_await RequireBundleAsync(bundleName, {});
    const engine::CancellationToken token = _lifetime.Token();
    engine::AssetBundle::ObjectList objects;
    try {
        std::function<engine::Task<engine::AssetBundle::ObjectList>(engine::AssetBundle&)> load =
            [type, token](engine::AssetBundle& open) { return open.LoadAllAssetsAsync(type, token); };
        objects =
            co_await LoadCheckedAsync<engine::AssetBundle::ObjectList>(bundleName, bundle, std::move(load), token);
    } catch (const engine::OperationCanceled&) {
        co_return std::nullopt;
    }
    if (objects.empty()) {
        Debug::LogError("Asset loading failed bundle:" + bundleName);
        co_return std::nullopt;
    }
    co_return objects;
}

std::shared_ptr<engine::Object> AssetBundleManager::LoadFromCachedAssetBundle(const std::string& assetBundleName,
                                                                              const std::string& assetName,
                                                                              engine::AssetType type) {
    // Works at once on a bundle that is already open: it opens nothing, takes no reference and
    // does not replace a damaged file. A BundleError is logged and then ends in the same null as a
    // missing asset.
    engine::Ptr<engine::AssetBundle> bundle;
    if (!TryGetCachedAssetBundle(assetBundleName, bundle)) {
        Debug::LogError("Asset bundle " + assetBundleName + " not found in cache!");
        return nullptr;
    }
    std::shared_ptr<engine::Object> asset;
    try {
        asset = bundle->LoadAsset(assetName, type);
    } catch (const engine::BundleError& error) {
        Debug::LogError(error.what());
    }
    if (!asset) Debug::LogError("Asset " + assetName + " not found in bundle " + assetBundleName + "!");
    return asset;
}

// ---- closing ----

void AssetBundleManager::UnloadAssetBundle(const std::string& bundleName, int32_t refCount) {
    // The shared copy keeps the entry alive after it is erased. The name leaves the cache before
    // the dependencies are released, so a nested unload of the same name finds nothing. An unknown
    // name is ignored, which lets entries be released after they have already gone.
    auto it = _assetBundleCache.find(bundleName);
    if (it == _assetBundleCache.end()) return;
    const std::shared_ptr<AssetBundleCache> entry = it->second;
    entry->Release(refCount);
    if (entry->InUse()) return;
    if (IsCurrent(entry)) _assetBundleCache.erase(bundleName);
    entry->Close(true);  // an entry still opening ends here; its load closes what it opens
    ReleaseDependencies(std::exchange(entry->_openedDependencies, {}));
}

void AssetBundleManager::UnloadAllAssetBundles(bool unloadAllLoadedObjects, bool includePersistent) {
    std::vector<std::shared_ptr<AssetBundleCache>> closing;
    for (auto it = _assetBundleCache.begin(); it != _assetBundleCache.end();) {
        if (it->second->Persistent && !includePersistent) {
            ++it;
            continue;
        }
        // Kept alive here before it is erased from the map, so the closing below runs when the
        // cache no longer names any of these bundles.
        closing.push_back(it->second);
        it = _assetBundleCache.erase(it);
    }
    // Counts and dependencies do not matter: everything named goes.
    for (const auto& entry : closing) {
        entry->_openedDependencies.clear();
        // An entry still opening ends here too: its load finds that it is no longer current and
        // closes whatever it has opened.
        entry->Close(unloadAllLoadedObjects);
    }
}

void AssetBundleManager::UnloadUnusedAssetBundles() {
    // Collected first, because releasing dependencies erases further entries from the map and
    // would break the loop over it.
    std::vector<std::shared_ptr<AssetBundleCache>> unused;
    for (const auto& [name, entry] : _assetBundleCache) {
        if (!entry->InUse()) unused.push_back(entry);
    }
    for (const auto& entry : unused) {
        // An earlier round may already have unloaded this entry as a dependency. Then it is no
        // longer current, closing it again does nothing more, and its dependency list is already
        // empty.
        if (IsCurrent(entry)) _assetBundleCache.erase(entry->Name);
        entry->Close(true);
        ReleaseDependencies(std::exchange(entry->_openedDependencies, {}));
    }
}

}  // namespace Tolmar::ABM
