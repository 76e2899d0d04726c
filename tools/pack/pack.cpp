/*
 * Runs one content build from sources to output, rebuilding the bundles whose input hash or stored
 * file no longer matches the last build. RunPack reads the settings, scans and checks the sources,
 * hashes the bundles through FileDigests and queues the stale ones, and BuildAll then builds those
 * in memory on several threads. The catalogue is put together from the new files and, for
 * unchanged bundles, from the previous state, and it is validated before the first write. Errors
 * gather in one Diagnostics, which is looked at between stages. The state file is written last, so
 * a run that fails earlier leaves the old state and the next run does the work again.
 */
#include "pack/pack.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include "engine/bundle/xxtea_framing.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/crypto.h"
#include "pack/build_state.h"
#include "pack/bundle_builder.h"
#include "pack/content_checks.h"
#include "pack/level_thumbnails.h"
#include "pack/progress.h"
#include "pack/settings.h"
#include "pack/source_tree.h"

namespace pack {
namespace fs = std::filesystem;
using engine::platform::Bytes;
using Tolmar::ABM::AssetBundleInfo;
using Tolmar::ABM::AssetBundleStoreType;

namespace {

// Changing what a build makes from the same sources bumps this, so old outputs are rebuilt.
constexpr const char* kBuildFormat = "findscape-pack build 3";  // 2: textures stored as rgba-lz4; 3: pages trimmed

// The count is in the file clock's own epoch, which need not be the Unix one, so compare it only
// with times from the same clock, as Digest and Stamps do. A file that cannot be read throws
// filesystem_error, which RunPack catches around the hashing.
int64_t ModificationTime(const fs::path& file) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(fs::last_write_time(file).time_since_epoch()).count();
}

// Digests of the input files, reusing those of the last build for files whose size and time are unchanged.
class FileDigests {
public:
    // The previous state is held by reference and must outlive this object; RunPack declares it
    // first for that reason.
    FileDigests(const fs::path& root, const BuildState& previous) : root_(root), previous_(previous) {}

    // Adds to stamps_ without a lock, so it must stay on one thread; RunPack does all hashing
    // before the build threads start. Keys are relative to the source root, so the digests still
    // apply after the whole tree has moved.
    std::string Digest(const fs::path& file) {
        const std::string key = fs::relative(file, root_).generic_string();
        FileStamp stamp{fs::file_size(file), ModificationTime(file), {}};
        auto it = previous_.files.find(key);
        // An empty digest marks a file that Stamps found too recently changed, and it forces a new
        // hash even when size and time agree.
        if (it != previous_.files.end() && !it->second.md5.empty() && it->second.size == stamp.size &&
            it->second.mtime == stamp.mtime) {
            stamp.md5 = it->second.md5;
        } else {
            stamp.md5 = engine::platform::Md5HexOfFile(file);
        }
        // Reused digests are recorded as well. The next state thus lists just the files this run
        // asked for, and files that are gone drop out of it.
        stamps_[key] = stamp;
        return stamp.md5;
    }

    // Stamps for the next build. A file changed within the last seconds may change again within the clock's
    // resolution without its time moving, so its digest is not kept (it is hashed again next time).
    std::map<std::string, FileStamp> Stamps() const {
        const int64_t now =
            std::chrono::duration_cast<std::chrono::nanoseconds>(fs::file_time_type::clock::now().time_since_epoch())
                .count();
        auto stamps = stamps_;
        for (auto& [key, stamp] : stamps) {
            // A file changed 1.5 seconds ago gives 1'500'000'000 and loses its digest, while one
            // changed 3 seconds ago keeps it. A time in the future gives a negative difference and
            // loses it too. Only the returned copy is altered.
            if (now - stamp.mtime < int64_t{2'000'000'000}) stamp.md5.clear();
        }
        return stamps;
    }

private:
    fs::path root_;
    const BuildState& previous_;
    std::map<std::string, FileStamp> stamps_;
};

// The commas keep neighbouring numbers apart, so 1 and 23 do not hash like 12 and 3. A new sprite
// setting that affects the built file must be added here, or a change to it would leave old
// bundles counted as unchanged.
void HashSprite(engine::platform::Md5& md5, const SpriteSettings& s) {
    md5.Update(std::to_string(s.pivot.x) + "," + std::to_string(s.pivot.y) + "," + std::to_string(s.pixelsPerUnit) +
               "," + (s.outline ? "1" : "0") + "," + std::to_string(s.outlineTolerance) + "," +
               std::to_string(s.alphaThreshold) + "," + std::to_string(s.scale) + "\n");
}

// Everything a bundle's file depends on: the build format, its settings and the digest of every input.
std::string InputHash(const BundleSource& bundle, const ContentSettings& settings, FileDigests& digests) {
    // The order of updates is part of the result: assets, atlases or inputs listed in another
    // order give another hash and so a rebuild.
    engine::platform::Md5 md5;
    md5.Update(std::string(kBuildFormat) + "\n" + bundle.name + "\n");
    const bool encrypted = settings.IsEncrypted(bundle.name);
    // For an encrypted bundle the password's digest takes part, so a new password makes it stale;
    // the other bundles hash "no" and are not rebuilt for it.
    md5.Update(std::string("encrypted=") + (encrypted ? engine::platform::Md5Hex(settings.password) : "no") + "\n");
    // A bundle that moves between packaged and server-only becomes stale, which puts its bytes in
    // memory to be written to the new place.
    md5.Update(std::string("remote=") + (settings.IsRemote(bundle.name) ? "yes" : "no") + "\n");
    md5.Update(std::string("paged=") + (settings.IsPaged(bundle.name) ? "yes" : "no") + "\n");
    // Sprite settings may come from content.json, which is not an input of the bundle itself.
    for (const SourceAsset& asset : bundle.assets) {
        if (asset.kind == SourceKind::Image) HashSprite(md5, asset.sprite);
    }
    for (const AtlasSource& atlas : bundle.atlases) {
        for (const SourceAsset& sprite : atlas.sprites) HashSprite(md5, sprite.sprite);
    }
    for (const fs::path& input : bundle.inputs) {
        // Renaming an input changes the hash even when its content stays the same. The zero byte
        // cannot occur in a path, so path and digest cannot run together.
        md5.Update(fs::relative(input, bundle.folder).generic_string() + '\0' + digests.Digest(input) + "\n");
    }
    return md5.FinalHex();
}

// Slashes in a bundle name become folders: "ui/levels" ends up as ui/levels.bytes below the bundle
// folder.
fs::path PackagedPath(const PackOptions& options, const ContentSettings& settings, const std::string& bundle) {
    return options.output / settings.bundleRelativePath / (bundle + kBundleSuffix);
}

// The updated name contains the MD5, so the entry needs both Name and MD5 set before this call.
// Changed content therefore gets a new path next to the old file instead of replacing it.
fs::path ServerPath(const fs::path& root, const ContentSettings& settings, const AssetBundleInfo& entry) {
    return root / settings.bundleRelativePath / (entry.GetUpdatedBundleName() + kBundleSuffix);
}

// The error_code overloads turn a missing or unreadable file into false instead of an exception.
// Contents are not read, so checking an unchanged bundle stays cheap.
bool HasFileOfSize(const fs::path& file, uint64_t size) {
    std::error_code ec;
    return fs::is_regular_file(file, ec) && fs::file_size(file, ec) == size && !ec;
}

// Writes the file unless it already holds exactly these bytes.
void WriteIfChanged(const fs::path& file, engine::platform::ByteView data) {
    // The sizes must be compared first, because std::equal with three iterators would read past
    // the end of shorter data.
    if (auto existing = engine::platform::ReadFileIfExists(file);
        existing && existing->size() == data.size() && std::equal(existing->begin(), existing->end(), data.begin())) {
        return;
    }
    engine::platform::WriteFileAtomically(file, data, engine::platform::FileSharing::Shared);
}

// One bundle's way through the run. The pointer leads into SourceTree::bundles, so that vector
// must not change while Work entries are in use.
struct Work {
    const BundleSource* bundle;
    std::string inputHash;
    bool stale = false;
    std::optional<Bytes> file;  // the bundle file as stored, once built
};

// Builds the queued bundles and leaves each result in its Work. The shared counter hands out every
// index once, so a Work is written by a single thread and needs no lock.
void BuildAll(std::vector<Work*>& queue, const ContentSettings& settings, unsigned jobs, Progress& progress,
              Diagnostics& diagnostics) {
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // The atomic increment yields the old value: two workers arriving together get, say, 4 and
        // 5. A worker stops at its first index past the end.
        for (size_t i = next++; i < queue.size(); i = next++) {
            Work& work = *queue[i];
            auto archive = BuildBundleArchive(*work.bundle, settings.IsPaged(work.bundle->name), diagnostics);
            // Without an archive the file stays empty, yet the step below is still counted, so the
            // progress reaches its total after failed builds too.
            if (archive) {
                work.file = settings.IsEncrypted(work.bundle->name)
                                ? engine::XxteaEncipherFramed(*archive, settings.password)
                                : std::move(*archive);
            }
            progress.Step(work.bundle->name);
        }
    };
    // Eight jobs for three bundles give three workers. An empty queue gives one, the calling
    // thread, which finds nothing to do.
    const unsigned count = std::max(1u, std::min<unsigned>(jobs, static_cast<unsigned>(queue.size())));
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works as well: a count of 4 starts three threads.
    for (unsigned i = 1; i < count; ++i) threads.emplace_back(worker);
    worker();
    // The workers use next and the worker lambda by reference, so they must end before this
    // function returns; joining also makes their results visible to RunPack.
    for (auto& thread : threads) thread.join();
}

}  // namespace

PackResult RunPack(const PackOptions& options, std::ostream& out, std::ostream& err) {
    PackResult result;
    Diagnostics diagnostics;
    // isatty looks at the process's standard output, which says something about `out` only when
    // that is std::cout. Quiet wins even over an explicitly requested bar.
    const bool bar = options.progressBar.value_or(&out == &std::cout && ::isatty(STDOUT_FILENO)) && !options.quiet;
    Progress progress(out, options.quiet ? ProgressStyle::Silent : bar ? ProgressStyle::Bar : ProgressStyle::Lines);

    // The common way out of every stage. Any error turns the exit code into 1 whatever code was
    // passed, so finish(0) is also right after a failed check; warnings are printed but leave the
    // code alone.
    auto finish = [&](int code) {
        result.diagnostics = diagnostics.Items();
        for (const Diagnostic& item : result.diagnostics) err << Diagnostics::Format(item, options.source) << "\n";
        result.exitCode = diagnostics.HasErrors() ? 1 : code;
        if (!options.quiet && result.exitCode == 0) {
            out << "findscape-pack: " << result.catalogue.Bundles.size() << " bundles, " << result.built.size()
                << (options.check ? " checked" : " built") << ", " << result.unchanged.size() << " unchanged\n";
        } else if (result.exitCode != 0) {
            err << "findscape-pack: " << diagnostics.ErrorCount() << " content error"
                << (diagnostics.ErrorCount() == 1 ? "" : "s") << (options.check ? "" : "; nothing was written") << "\n";
        }
        return result;
    };

    // The order matters: the scan uses the settings, and the thumbnails add inputs to the tree,
    // which must happen before the model is made and the bundles are hashed.
    const ContentSettings settings = ReadSettings(options.source, diagnostics);
    SourceTree sources = ScanSources(options.source, settings, diagnostics);
    AddLevelThumbnails(sources, diagnostics);
    ContentModel model(sources, settings);
    RunContentChecks(model, diagnostics);
    if (diagnostics.HasErrors()) return finish(1);

    const fs::path statePath = options.output / kStateFileName;
    const BuildState previous = ReadBuildState(statePath);
    FileDigests digests(options.source, previous);
    // The queue below holds pointers into this vector, so nothing may be added to it once the
    // queue is being filled.
    std::vector<Work> works;
    works.reserve(sources.bundles.size());
    try {
        for (const BundleSource& bundle : sources.bundles)
            works.push_back({&bundle, InputHash(bundle, settings, digests), false, std::nullopt});
    } catch (const fs::filesystem_error& error) {
        diagnostics.Error(error.path1(), std::string("cannot be read: ") + error.code().message());
        return finish(1);
    }

    // A bundle is up to date when its inputs are unchanged and its file is where it belongs.
    std::vector<Work*> queue;
    for (Work& work : works) {
        const std::string& name = work.bundle->name;
        auto it = previous.bundles.find(name);
        bool fresh = it != previous.bundles.end() && it->second.inputHash == work.inputHash;
        // A check writes no files, so the matching hash is enough for it and the stored files are
        // not looked at.
        if (fresh && !options.check) {
            if (settings.IsRemote(name)) {
                // The server file's path depends on the MD5, so an entry with the previous MD5 is
                // made to find it. Without a server folder there is no place to look, and the hash
                // alone decides.
                AssetBundleInfo entry;
                entry.Name = name;
                entry.MD5 = it->second.md5;
                fresh = !options.serverOut ||
                        HasFileOfSize(ServerPath(*options.serverOut, settings, entry), it->second.size);
            } else {
                fresh = HasFileOfSize(PackagedPath(options, settings, name), it->second.size);
            }
        }
        work.stale = !fresh;
        if (work.stale) queue.push_back(&work);
    }

    progress.Start(queue.size());
    // hardware_concurrency may return 0 when the number of cores is unknown; the maximum makes
    // that one thread.
    BuildAll(queue, settings, options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency()), progress,
             diagnostics);
    // Ends the bar's line before finish prints diagnostics or the summary.
    progress.Finish();
    if (diagnostics.HasErrors()) return finish(1);

    // The catalogue, and the state the next build starts from.
    BuildState next;
    next.files = digests.Stamps();
    result.catalogue.VersionNum = settings.versionNum;
    result.catalogue.BundleRelativePath = settings.bundleRelativePath;
    // Catalogue entry i belongs to works[i], and the write loop below relies on it. The continue
    // for an oversized bundle would shift the entries, but it also records an error, so the run
    // ends before that loop.
    for (Work& work : works) {
        const std::string& name = work.bundle->name;
        AssetBundleInfo entry;
        entry.Name = name;
        entry.Dependency.assign(model.dependencies[name].begin(), model.dependencies[name].end());
        entry.Encrypted = settings.IsEncrypted(name);
        entry.SetType(settings.IsRemote(name) ? AssetBundleStoreType::Remote : AssetBundleStoreType::Local);
        if (work.file) {
            if (work.file->size() > UINT32_MAX) {
                diagnostics.Error(work.bundle->folder,
                                  "bundle '" + name + "' is larger than 4 GiB, more than the catalogue can describe");
                continue;
            }
            // Digest and size are those of the bytes as stored, after any enciphering, so they
            // describe the file on disk.
            entry.MD5 = AssetBundleInfo::EncryptMD5(*work.file);
            entry.Size = static_cast<uint32_t>(work.file->size());
            result.built.push_back(name);
        } else {
            // A fresh bundle was found in the previous state, so at() has an entry to return.
            const BundleState& old = previous.bundles.at(name);
            entry.MD5 = old.md5;
            entry.Size = old.size;
            result.unchanged.push_back(name);
        }
        // Must come before the entry is moved into the catalogue on the next line.
        next.bundles[name] = {work.inputHash, entry.MD5, entry.Size, entry.Type() == AssetBundleStoreType::Remote};
        result.catalogue.Bundles.push_back(std::move(entry));
    }
    // The game reads the catalogue with the same rules: never write one it would refuse.
    try {
        result.catalogue.Validate();
    } catch (const Tolmar::ABM::CatalogueError& error) {
        diagnostics.Error(options.source / kSettingsFileName, error.what());
    }
    // A check ends here without saving the state, so a later real build still sees the same
    // bundles as stale.
    if (diagnostics.HasErrors() || options.check) return finish(0);

    try {
        for (size_t i = 0; i < works.size(); ++i) {
            const Work& work = works[i];
            // No file in memory means the stored one was accepted as up to date.
            if (!work.file) continue;
            const AssetBundleInfo& entry = result.catalogue.Bundles[i];
            if (entry.Type() == AssetBundleStoreType::Local) {
                engine::platform::WriteFileAtomically(PackagedPath(options, settings, entry.Name), *work.file,
                                                      engine::platform::FileSharing::Shared);
            } else if (options.serverOut) {
                WriteIfChanged(ServerPath(*options.serverOut, settings, entry), *work.file);
            }
        }
        // Packaged files of bundles that are gone, or that became server-only.
        for (const auto& [name, old] : previous.bundles) {
            // Bundles that were already server-only have no packaged file to remove. fs::remove
            // returns false for a file that is already gone, so that is no error.
            auto now = next.bundles.find(name);
            if (!old.remote && (now == next.bundles.end() || now->second.remote)) {
                fs::remove(PackagedPath(options, settings, name));
            }
        }
        // The catalogue follows the bundle files, so it does not name a new file before that file
        // is in place.
        const std::string catalogue = result.catalogue.ToJson();
        WriteIfChanged(options.output / "resources" / (settings.cataloguePath + kBundleSuffix),
                       engine::platform::AsBytes(catalogue));
        if (options.serverOut) {
            WriteIfChanged(*options.serverOut / (settings.cataloguePath + kBundleSuffix),
                           engine::platform::AsBytes(catalogue));
            // Written after the server's catalogue, so the new number does not appear ahead of the
            // catalogue it belongs to.
            const std::string version = std::to_string(settings.versionNum) + "\n";
            WriteIfChanged(*options.serverOut / "version.txt", engine::platform::AsBytes(version));
        }
        WriteBuildState(statePath, next);
    } catch (const fs::filesystem_error& error) {
        diagnostics.Error(error.path1(), std::string("cannot be written: ") + error.code().message());
        return finish(1);
    }
    return finish(0);
}

}  // namespace pack
