/*
 * Checks the content by passing one shared ContentModel through a list of functions that report to
 * Diagnostics. The model caches the text and JSON of each file, so several checks can ask for the
 * same file and it is read and parsed once. The checks also leave results in the model: templates
 * fill the references and dependencies that the cycle search walks. None of them stops the run,
 * and checks added by other code follow the built-in ones.
 */
#include "pack/content_checks.h"

#include "pack/config_checks.h"
#include "pack/level_checks.h"
#include "pack/sound_checks.h"

#include <algorithm>
#include <mutex>

namespace pack {
namespace fs = std::filesystem;

// Returns a pointer into the cache, or null when the file could not be read. A failure is cached
// too, as an empty optional, so asking again neither reads the file again nor repeats its error.
const std::string* ContentModel::Text(const fs::path& file, Diagnostics& diagnostics) const {
    auto it = texts_.find(file);
    if (it == texts_.end()) it = texts_.emplace(file, ReadTextFile(file, diagnostics)).first;
    return it->second ? &*it->second : nullptr;
}

const nlohmann::json* ContentModel::Json(const fs::path& file, Diagnostics& diagnostics) const {
    auto it = jsons_.find(file);
    if (it == jsons_.end()) {
        // Goes through Text, so the parser sees the same cached content. Without a text there is
        // nothing to parse, and the empty result is kept like any other.
        const std::string* text = Text(file, diagnostics);
        it = jsons_.emplace(file, text ? ParseJson(file, *text, diagnostics) : std::nullopt).first;
    }
    return it->second ? &*it->second : nullptr;
}

void CheckTemplates(ContentModel& model, Diagnostics& diagnostics) {
    for (const BundleSource& bundle : model.Sources().bundles) {
        // Indexing creates both entries, so a bundle without templates still has an empty list and
        // an empty set.
        auto& references = model.references[bundle.name];
        auto& dependencies = model.dependencies[bundle.name];
        for (const SourceAsset& asset : bundle.assets) {
            if (asset.kind != SourceKind::Template) continue;
            const nlohmann::json* json = model.Json(asset.file, diagnostics);
            if (!json) continue;
            if (!json->is_object()) {
                diagnostics.Error(asset.file, "a template must be a JSON object (its root node)", 1);
                continue;
            }
            // The text can be dereferenced: Json gave a result, so Text has already succeeded for
            // this file and answers from the cache. It is passed along with the JSON because the
            // errors need line numbers.
            for (AssetReference& reference : FindAssetReferences(*json, *model.Text(asset.file, diagnostics))) {
                const BundleSource* target = model.Sources().Find(reference.bundle);
                if (!target) {
                    diagnostics.Error(
                        asset.file,
                        "reference \"" + reference.text + "\": there is no bundle '" + reference.bundle + "'",
                        reference.line);
                } else if (!target->HasAsset(reference.asset)) {
                    diagnostics.Error(asset.file,
                                      "reference \"" + reference.text + "\": bundle '" + reference.bundle +
                                          "' has no asset '" + reference.asset + "'",
                                      reference.line);
                } else if (reference.bundle != bundle.name) {
                    // Reached only when the bundle and the asset both exist. A reference within
                    // the same bundle is left out, as it would make the bundle depend on itself
                    // and be reported as a cycle.
                    dependencies.insert(reference.bundle);
                }
                // Comes last because the move empties the reference that the messages above still
                // read.
                references.push_back({asset.file, std::move(reference)});
            }
        }
    }
}

void CheckDependencyCycles(ContentModel& model, Diagnostics& diagnostics) {
    // Depth-first search; a bundle met again while still on the path closes a cycle.
    enum class Mark { None, OnPath, Done };
    // A name not met before gets the enum's zero value, so None has to stay first.
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::set<std::string> reported;
    // A std::function because the lambda calls itself by name.
    std::function<void(const std::string&)> visit = [&](const std::string& name) {
        marks[name] = Mark::OnPath;
        path.push_back(name);
        for (const std::string& next : model.dependencies[name]) {
            if (marks[next] == Mark::OnPath) {
                // The cycle begins where the bundle stands on the path. With the path x, a, b and
                // b depending on a, the text is "a -> b -> a", without x, which only leads there.
                auto start = std::find(path.begin(), path.end(), next);
                std::string cycle;
                for (auto it = start; it != path.end(); ++it) cycle += *it + " -> ";
                cycle += next;
                // One report for each bundle that a cycle returns to, however many ways lead back
                // to it.
                if (!reported.insert(next).second) continue;
                // Name a template of the bundle that closes the cycle.
                fs::path file;
                size_t line = 0;
                for (const auto& [source, reference] : model.references[name]) {
                    if (reference.bundle == next) {
                        file = source;
                        line = reference.line;
                        break;
                    }
                }
                diagnostics.Error(file, "bundle dependencies form a cycle, which cannot be loaded: " + cycle, line);
            } else if (marks[next] == Mark::None) {
                visit(next);
            }
        }
        path.pop_back();
        // Done is not OnPath: when a needs b and c, and both need d, the second arrival at d is no
        // cycle and d is not searched again.
        marks[name] = Mark::Done;
    };
    // Starts from every bundle not yet reached, since one search covers only what its first bundle
    // depends on.
    for (const BundleSource& bundle : model.Sources().bundles) {
        if (marks[bundle.name] == Mark::None) visit(bundle.name);
    }
}

void CheckJsonTexts(ContentModel& model, Diagnostics& diagnostics) {
    for (const BundleSource& bundle : model.Sources().bundles) {
        for (const SourceAsset& asset : bundle.assets) {
            // Called for the errors it reports; the result is dropped. A file that an earlier
            // check has parsed comes from the cache.
            if (asset.kind == SourceKind::Text && asset.file.extension() == ".json")
                model.Json(asset.file, diagnostics);
        }
    }
}

void CheckBundleLists(ContentModel& model, Diagnostics& diagnostics) {
    const ContentSettings& settings = model.Settings();
    auto check = [&](const std::vector<BundlePattern>& list, const char* key) {
        for (const BundlePattern& pattern : list) {
            bool any = false;
            for (const BundleSource& bundle : model.Sources().bundles)
                any = any || MatchesPattern(pattern.pattern, bundle.name);
            if (any) continue;
            const std::string message =
                std::string("\"") + key + "\" names '" + pattern.pattern + "', which matches no bundle";
            // A pattern may wait for content to come; a plain name that matches nothing is a mistake.
            if (pattern.pattern.find('*') == std::string::npos) {
                diagnostics.Error(settings.file, message, pattern.line);
            } else {
                diagnostics.Warning(settings.file, message, pattern.line);
            }
        }
    };
    check(settings.encrypted, "encrypted");
    check(settings.remote, "remote");
    check(settings.paged, "paged");
}

namespace {

struct NamedCheck {
    std::string name;
    ContentCheck check;
};

// Built on first use, so a check can be added while other files' static objects are still being
// set up. Hold addedMutex while using the returned reference.
std::vector<NamedCheck>& AddedChecks() {
    static std::vector<NamedCheck> checks;
    return checks;
}
std::mutex addedMutex;

}  // namespace

// Names need not be unique: two checks added under one name both run, and removing that name takes
// out both.
void AddContentCheck(std::string name, ContentCheck check) {
    std::lock_guard lock(addedMutex);
    AddedChecks().push_back({std::move(name), std::move(check)});
}

// Reaches only added checks, not the built-in ones, and does nothing for an unknown name.
void RemoveContentCheck(const std::string& name) {
    std::lock_guard lock(addedMutex);
    std::erase_if(AddedChecks(), [&](const NamedCheck& check) { return check.name == name; });
}

void RunContentChecks(ContentModel& model, Diagnostics& diagnostics) {
    // Order matters only in that the template and scene-description checks fill the dependencies the cycle
    // check reads.
    static const NamedCheck kBuiltIn[] = {
        {"bundle lists", CheckBundleLists},
        {"templates", CheckTemplates},
        {"scene descriptions", CheckSceneDescriptions},
        {"configuration files", CheckConfigurationFiles},
        {"level table", CheckLevelTable},
        {"dependency cycles", CheckDependencyCycles},
        {"JSON texts", CheckJsonTexts},
        {"language keys", CheckLanguageKeys},
        {"sound keys", CheckSoundKeys},
    };
    for (const NamedCheck& check : kBuiltIn) check.check(model, diagnostics);
    std::vector<NamedCheck> added;
    {
        std::lock_guard lock(addedMutex);
        // Copied so that the checks run without the lock. A check may then add or remove checks
        // itself without a deadlock, and the change counts from the next run.
        added = AddedChecks();
    }
    for (const NamedCheck& check : added) check.check(model, diagnostics);
}

}  // namespace pack
