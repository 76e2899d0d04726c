#include "pack/config_checks.h"

#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "config/config_manager.h"

namespace pack {

namespace {

// The game's class for "bundle/asset", as its configuration manager names the files.
const App::Config::ConfigClass* ClassOf(const std::string& bundle, const std::string& asset) {
    for (const App::Config::ConfigClass& type : App::Config::ConfigManager::ConfigClasses()) {
        if (type.FilePath() == bundle + "/" + asset) return &type;
    }
    return nullptr;
}

// The game's error texts go to one settable hook; the check hears them while it reads one file.
class ErrorTexts {
public:
    ErrorTexts()
        : previous_(std::exchange(Tolmar::CSVConfig::ConfigBase::ErrorLogger,
                                  [this](const std::string& text) { texts.push_back(text); })) {}
    ~ErrorTexts() { Tolmar::CSVConfig::ConfigBase::ErrorLogger = std::move(previous_); }
    ErrorTexts(const ErrorTexts&) = delete;

    std::vector<std::string> texts;

private:
    std::function<void(const std::string&)> previous_;
};

}  // namespace

std::unique_ptr<Tolmar::CSVConfig::ConfigBase> ReadConfigurationFile(ContentModel& model, Diagnostics& diagnostics,
                                                                     const SourceAsset& asset,
                                                                     const std::string& bundle) {
    if (asset.kind != SourceKind::Text || asset.file.extension() != ".csv") return nullptr;
    const App::Config::ConfigClass* type = ClassOf(bundle, asset.name);
    if (!type) return nullptr;
    const std::string* text = model.Text(asset.file, diagnostics);
    if (!text) return nullptr;
    std::unique_ptr<Tolmar::CSVConfig::ConfigBase> config = type->create();
    ErrorTexts errors;
    try {
        config->ParseConfigure(*text);
    } catch (const std::exception& error) {
        diagnostics.Error(asset.file, std::string("the game refuses it: ") + error.what());
        return nullptr;
    }
    // The game goes on after these, with what it read before them; content that ships must not rely on it.
    for (const std::string& message : errors.texts) diagnostics.Error(asset.file, "the game reports: " + message);
    return errors.texts.empty() ? std::move(config) : nullptr;
}

void CheckConfigurationFiles(ContentModel& model, Diagnostics& diagnostics) {
    for (const BundleSource& bundle : model.Sources().bundles) {
        for (const SourceAsset& asset : bundle.assets) ReadConfigurationFile(model, diagnostics, asset, bundle.name);
    }
}

}  // namespace pack
