#pragma once
// The content checks, run before every build and by --check. Each check reads the whole content model and
// reports problems as errors naming the file and line.
//
// Built in: templates parse and are objects, their "@bundle/asset" references resolve, the configuration
// files read as the game reads them (config_checks.h), the level checks
// (level_checks.h: scene descriptions and the level table against them), bundle dependencies have no cycle
// (a cycle would make the bundle manager wait for itself), JSON text assets parse, the bundle lists of
// content.json name existing bundles, and the sound keys (sound_checks.h). (Names that files share are caught by the
// scan.)
//
// Adding a check (language keys, ...):
// write `void CheckSomething(const ContentModel&, Diagnostics&)` in its own file here and add it to the
// list in content_checks.cpp; a check a program needs only at run time can be added with AddContentCheck.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pack/diagnostics.h"
#include "pack/settings.h"
#include "pack/source_tree.h"
#include "pack/template_refs.h"

namespace pack {

// What the checks see: the scanned sources, the settings, and what was read from the templates.
class ContentModel {
public:
    ContentModel(const SourceTree& sources, const ContentSettings& settings) : sources_(sources), settings_(settings) {}

    const SourceTree& Sources() const { return sources_; }
    const ContentSettings& Settings() const { return settings_; }

    // The text of a source file, read once; none (and an error) when it cannot be read.
    const std::string* Text(const std::filesystem::path& file, Diagnostics& diagnostics) const;
    // The JSON of a source file, parsed once; none (and an error naming file and line) when it does not parse.
    const nlohmann::json* Json(const std::filesystem::path& file, Diagnostics& diagnostics) const;

    // The references of each bundle's templates (filled by the template check).
    std::map<std::string, std::vector<std::pair<std::filesystem::path, AssetReference>>> references;
    // The bundles each bundle depends on, by name, sorted: from its templates' references and its scene
    // descriptions' background and atlas.
    std::map<std::string, std::set<std::string>> dependencies;

private:
    const SourceTree& sources_;
    const ContentSettings& settings_;
    mutable std::map<std::filesystem::path, std::optional<std::string>> texts_;
    mutable std::map<std::filesystem::path, std::optional<nlohmann::json>> jsons_;
};

using ContentCheck = std::function<void(ContentModel&, Diagnostics&)>;

// Adds a check that runs after the built-in ones, until removed by name.
void AddContentCheck(std::string name, ContentCheck check);
void RemoveContentCheck(const std::string& name);

// Runs every check; fills the model's references and dependencies.
void RunContentChecks(ContentModel& model, Diagnostics& diagnostics);

// The built-in checks, also callable alone.
void CheckTemplates(ContentModel& model, Diagnostics& diagnostics);
void CheckDependencyCycles(ContentModel& model, Diagnostics& diagnostics);
void CheckJsonTexts(ContentModel& model, Diagnostics& diagnostics);
void CheckBundleLists(ContentModel& model, Diagnostics& diagnostics);
// The language list and tables of "config/json" against the keys of the templates and the code.
void CheckLanguageKeys(ContentModel& model, Diagnostics& diagnostics);

}  // namespace pack
