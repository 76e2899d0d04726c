// The manager itself: its instance, the catalogue and the file locations.
#include "content/asset_bundle_manager.h"

#include <system_error>

#include "content/asset_bundle_downloader.h"
#include "content/asset_bundle_utility.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/http/url_path.h"
#include "engine/platform/paths.h"

namespace Tolmar::ABM {

namespace fs = std::filesystem;
using engine::Debug;
using engine::platform::Paths;

// Chooses the catalogue the game runs on and derives bundle file paths and server URLs from it.
// Init stores the password and loads the packaged and the updated catalogue; the winner goes
// through UseCatalogue, which fills the members that the lookups and path builders read. Until
// that has happened the lookups find nothing. Update and OnDestroy act on the download groups and
// the bundle cache, which the loading and update methods fill.
AssetBundleManager::AssetBundleManager() = default;
AssetBundleManager::~AssetBundleManager() = default;

AssetBundleManager* AssetBundleManager::Instance() {
    // OnDestroy resets _instance, so a call after teardown builds a new manager, whose catalogue
    // is empty until Init runs again.
    if (_instance.IsNull()) _instance = engine::Ptr<AssetBundleManager>(CreateInstance());
    return _instance.Get();
}

AssetBundleManager* AssetBundleManager::CreateInstance() {
    engine::Node* node = engine::Node::Create("AssetBundleManager");
    node->SetSurviveSceneChange(true);
    return node->AddComponent<AssetBundleManager>();
}

void AssetBundleManager::Init(std::string localVersionFilePath, std::string password) {
    _password = std::move(password);
    LoadLocalVersionFile(std::move(localVersionFilePath));
}

void AssetBundleManager::LoadLocalVersionFile(std::string relativeFilePath) {
    // Stored before any path is built, because GetUpdatedVersionFilePath and
    // RemoteVersionConfigFileURL both append Suffix to this member.
    _versionFileRelativePath = std::move(relativeFilePath);

    VersionConfig updated;
    bool hasUpdated = false;
    const fs::path updatedFile = GetUpdatedVersionFilePath();
    try {
        if (auto bytes = engine::platform::ReadFileIfExists(updatedFile)) {
            updated = VersionConfig::ParseJson(*bytes);
            // Set only once parsing has succeeded: a missing file, a failed read and a failed
            // parse all leave it false, and the packaged catalogue is used.
            hasUpdated = true;
        }
    } catch (const std::exception& error) {
        // A damaged updated catalogue must not keep the game from starting: the packaged one still works.
        Debug::LogError("The updated catalogue " + updatedFile.string() + " is not used: " + error.what());
    }

    // The packaged catalogue is read even when the updated one parsed well, since its version
    // number decides between them. If it is missing or damaged, loading fails whatever the updated
    // one holds.
    const fs::path packagedFile = Paths::ResourcesFolder() / (_versionFileRelativePath + std::string(Suffix));
    std::optional<engine::platform::Bytes> packagedBytes;
    try {
        packagedBytes = engine::platform::ReadFileIfExists(packagedFile);
    } catch (const std::exception& error) {
        // Read errors of other types are turned into CatalogueError, so a caller of Init has one
        // type to catch for an unreadable package.
        throw CatalogueError("The packaged catalogue " + packagedFile.string() + " cannot be read: " + error.what());
    }
    if (!packagedBytes) throw CatalogueError("The packaged catalogue " + packagedFile.string() + " is missing");
    VersionConfig packaged;
    try {
        packaged = VersionConfig::ParseJson(*packagedBytes);
    } catch (const CatalogueError& error) {
        throw CatalogueError("The packaged catalogue " + packagedFile.string() + ": " + error.what());
    }

    // Only a strictly older update loses. With a packaged version of 12, an updated 11 is deleted,
    // while an updated 12 or 13 is used.
    if (hasUpdated && updated.VersionNum < packaged.VersionNum) {
        // Content downloaded for an older catalogue must not be mixed with a newer package.
        std::error_code error;
        // Removes the whole folder that holds the catalogue file: for "assetpack/vc" that is the
        // assetpack folder under the app version. With the error code a failed delete is only
        // logged, and the packaged catalogue is still used.
        fs::remove_all(updatedFile.parent_path(), error);
        if (error)
            Debug::LogError("The old updated content at " + updatedFile.parent_path().string() +
                            " could not be deleted: " + error.message());
        hasUpdated = false;
    }
    // Must come before RemoveStrayTemporaries, which finds its folder through the
    // BundleRelativePath of the catalogue in use.
    UseCatalogue(hasUpdated ? std::move(updated) : std::move(packaged));
    RemoveStrayTemporaries();
}

void AssetBundleManager::RemoveStrayTemporaries() const {
    // A download cut off by a kill leaves its "<bundle>.bytes.tmp" behind; nothing downloads yet, so every
    // one found now is a leftover.
    const fs::path folder = Paths::WritableFolder() / AppVersion() / _versionConfig.BundleRelativePath;
    const std::string suffix = std::string(Suffix) + ".tmp";
    std::error_code error;
    // Paths are collected first and deleted after the walk, because removing entries from a folder
    // while iterating over it may or may not show up in the iterator.
    std::vector<fs::path> strays;
    // A folder that does not exist yet sets the error at construction, so the body does not run. A
    // failed increment ends the walk, and the files found so far are still deleted.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && it->path().filename().string().ends_with(suffix))
            strays.push_back(it->path());
    }
    for (const fs::path& stray : strays) {
        // A successful remove clears the error, so the check below concerns this file alone and
        // not the walk or an earlier file.
        fs::remove(stray, error);
        if (error)
            Debug::LogError("The unfinished download " + stray.string() + " could not be deleted: " + error.message());
        else
            Debug::Log("Deleted the unfinished download " + stray.string());
    }
}

void AssetBundleManager::UseCatalogue(VersionConfig config) {
    // Built before the move below empties config. The dictionary, the catalogue and the number are
    // replaced together here so that lookups by name and walks over Bundles agree.
    _bundleInfoDict = config.CreateDictionary();
    _versionConfig = std::move(config);
    _versionNumber = _versionConfig.VersionNum;
}

std::vector<std::string> AssetBundleManager::GetAllBundleNames() const {
    std::vector<std::string> names;
    names.reserve(_versionConfig.Bundles.size());
    for (const AssetBundleInfo& info : _versionConfig.Bundles) names.push_back(info.Name);
    return names;
}

bool AssetBundleManager::AssetBundleExists(const std::string& bundleName) const {
    return _bundleInfoDict.contains(bundleName);
}

std::optional<std::vector<std::string>> AssetBundleManager::GetAssetBundleDependency(
    const std::string& bundleName) const {
    auto it = _bundleInfoDict.find(bundleName);
    if (it == _bundleInfoDict.end()) return std::nullopt;
    // A known bundle without dependencies gives an empty list, which callers can tell from the
    // nullopt of an unknown name.
    return it->second.Dependency;
}

uint32_t AssetBundleManager::GetAssetBundleSize(const std::string& bundleName) const {
    auto it = _bundleInfoDict.find(bundleName);
    return it == _bundleInfoDict.end() ? 0 : it->second.Size;
}

// ---- locations ----

fs::path AssetBundleManager::GetUpdatedVersionFilePath() const {
    // The app version is part of the path, so a catalogue saved under one version is not picked up
    // by another.
    return Paths::WritableFolder() / AppVersion() / (_versionFileRelativePath + std::string(Suffix));
}

fs::path AssetBundleManager::GetInPackagePath(const std::string& bundleName) const {
    return Paths::PackagedFolder() / _versionConfig.BundleRelativePath / (bundleName + std::string(Suffix));
}

// GetUpdateList takes a file at this path as proof that the bundle's content is already here, so
// the file name has to change whenever the content does.
fs::path AssetBundleManager::GetUpdatedPath(const AssetBundleInfo& info) const {
    return Paths::WritableFolder() / AppVersion() / _versionConfig.BundleRelativePath /
           (info.GetUpdatedBundleName() + std::string(Suffix));
}

// The names come from the catalogue: each segment is encoded, so "?", "#", "%" and blanks stay in the path.
std::string AssetBundleManager::GetRemotePath(const AssetBundleInfo& info) const {
    // Only the part after the base URL is encoded; the base is used as it was given to
    // SetupRemote. A slash is added here, so a base that ends in one yields two in a row.
    return _remoteUrl.value_or("") + "/" +
           engine::platform::PercentEncodePath(_versionConfig.BundleRelativePath + "/" + info.GetUpdatedBundleName() +
                                               std::string(Suffix));
}

std::string AssetBundleManager::RemoteVersionNumberFileURL() const { return _remoteUrl.value_or("") + "/version.txt"; }

std::string AssetBundleManager::RemoteVersionConfigFileURL() const {
    return _remoteUrl.value_or("") + "/" +
           engine::platform::PercentEncodePath(_versionFileRelativePath + std::string(Suffix));
}

void AssetBundleManager::SetupRemote(std::string remoteUrl) { _remoteUrl = std::move(remoteUrl); }

void AssetBundleManager::SaveVersionConfig() {
    // This is the path LoadLocalVersionFile tries first, so the saved catalogue takes effect again
    // at the next start.
    engine::platform::WriteFileAtomically(GetUpdatedVersionFilePath(),
                                          engine::platform::AsBytes(_versionConfig.ToJson()));
}

std::optional<engine::platform::Bytes> AssetBundleManager::Decrypt(engine::platform::Bytes data) const {
    return AssetBundleUtility::Decrypt(std::move(data), _password);
}

engine::CancellationToken AssetBundleManager::TokenOr(engine::CancellationToken token) const {
    // A default token cannot be cancelled and is replaced by the lifetime token. A token that can
    // be cancelled is used alone; the two are not joined.
    return token.CanBeCanceled() ? token : _lifetime.Token();
}

std::pair<std::string, std::string> AssetBundleManager::SplitPathOrThrow(const std::string& path) {
    return AssetBundleUtility::SplitPath(path);
}

// ---- per frame and teardown ----

void AssetBundleManager::Update() {
    if (_workingGroups.empty()) return;
    // A listener may finish or add groups; walk a copy.
    const auto groups = _workingGroups;
    for (const auto& group : groups) {
        // A listener called earlier in this pass may have finished this group, so the state is
        // checked again for each one. The copied shared pointers keep removed groups alive until
        // the loop ends.
        if (group->Finished()) continue;
        if (auto listener = group->Listener())
            listener->OnDownloadProgress(group->TotalSizeDownloaded(), group->TotalSize());
    }
}

void AssetBundleManager::OnDestroy() {
    // Loads waiting on the lifetime token end now, while the cache they clean up still exists.
    _lifetime.Cancel();
    auto cache = std::move(_assetBundleCache);
    // A moved-from map is valid but its contents are unspecified; clearing it makes sure that code
    // running during the closes below finds no entries.
    _assetBundleCache.clear();
    for (auto& [name, entry] : cache) {
        // Every entry is closed by this loop, whatever its count and persistent or not, so the
        // dependency names are dropped instead of being given back one by one.
        entry->_openedDependencies.clear();
        entry->Close(true);
    }
    // Only the registered manager clears the pointer; destroying another instance leaves it in
    // place.
    if (_instance.Raw() == this) _instance.Reset();
}

}  // namespace Tolmar::ABM
