/*
 * Turns a list of class descriptions into parsed configuration objects, registered by their exact
 * type. Each description gives a path, the text loader fetches the text, a new instance parses it,
 * and LoadAndRegisterAsync stores the result in _configs. Derived objects are built last, from the
 * finished registry. A text loader has to be set before loading starts, and GetConfig yields null
 * for a class until its load has completed.
 */
#include "config/config_manager.h"

#include "config/ad_const.h"
#include "config/audio_config_table.h"
#include "config/csv_text.h"
#include "config/game_play_const.h"
#include "config/game_view_const.h"
#include "config/level_config_table.h"
#include "config/level_stage_config_table.h"
#include "content/asset_bundle_utility.h"
#include "engine/core/log.h"
#include "engine/task/when_all.h"

namespace App::Config {

// Case and position are ignored, so a table class named ConstructionTable would count as a
// constant class too.
bool ConfigClass::IsConst() const { return Tolmar::CSVConfig::ContainsIgnoreCase(name, "Const"); }

std::optional<std::string> ConfigClass::FilePath() const {
    if (IsConst()) return std::string(ConfigManager::DefaultConstBundle) + name;
    if (!configName) return std::nullopt;
    return std::string(ConfigManager::DefaultTableBundle) + *configName;
}

const std::vector<ConfigClass>& ConfigManager::ConfigClasses() {
    // The load order; a new configuration class is added here.
    static const std::vector<ConfigClass> classes = {
        ConfigClass::Of<AdConst>(),       ConfigClass::Of<AudioConfigTable>(), ConfigClass::Of<GamePlayConst>(),
        ConfigClass::Of<GameViewConst>(), ConfigClass::Of<LevelConfigTable>(), ConfigClass::Of<LevelStageConfigTable>(),
    };
    return classes;
}

const std::vector<ConfigRefClass>& ConfigManager::ConfigRefClasses() {
    static const std::vector<ConfigRefClass> refClasses;
    return refClasses;
}

void ConfigManager::SetTextLoader(TextLoader loader) { _textLoader = std::move(loader); }

engine::Task<> ConfigManager::LoadAllConfigsAsync() { co_await LoadConfigsAsync(ConfigClasses(), ConfigRefClasses()); }

// The lists are taken by value so that they live in the coroutine while it waits.
engine::Task<> ConfigManager::LoadConfigsAsync(std::vector<ConfigClass> classes,
                                               std::vector<ConfigRefClass> refClasses) {
    std::vector<engine::Task<>> batch;
    batch.reserve(kBatchSize);
    for (size_t i = 0; i < classes.size(); ++i) {
        const ConfigClass& type = classes[i];
        batch.push_back(type.IsConst() ? LoadConstCSVAsync(type) : LoadTableCSVAsync(type));
        // The second condition sends off the last, partly filled batch: nine classes load as eight
        // and then one, while six make a single batch.
        if (batch.size() == kBatchSize || i + 1 == classes.size()) {
            // Every load of the batch finishes before a failure among them ends this task.
            co_await engine::WhenAll(std::exchange(batch, {}));
            // The exchange left a new vector without reserved space.
            batch.reserve(kBatchSize);
        }
    }
    // Reached only if no batch failed, so a derived object can read any configuration that was
    // registered.
    InitializeRefs(refClasses);
}

std::shared_ptr<Tolmar::CSVConfig::ConfigBase> ConfigManager::GetConfig(std::type_index type) const {
    auto it = _configs.find(type);
    return it == _configs.end() ? nullptr : it->second;
}

std::shared_ptr<IConfigRef> ConfigManager::GetRef(std::type_index type) const {
    auto it = _refs.find(type);
    return it == _refs.end() ? nullptr : it->second;
}

engine::Task<std::shared_ptr<Tolmar::CSVConfig::ConfigBase>> ConfigManager::LoadConfigAsync(ConfigClass type,
                                                                                            std::string path) {
    std::string bundle;
    std::string asset;
    if (!Tolmar::ABM::AssetBundleUtility::TrySplitPath(path, bundle, asset)) co_return nullptr;
    if (!_textLoader) {
        engine::Debug::LogError("ConfigManager has no text loader: cannot load " + path);
        co_return nullptr;
    }
    // Copied: the loader may be replaced while this load waits.
    TextLoader loader = _textLoader;
    std::optional<std::string> text = co_await loader(std::move(bundle), std::move(asset));
    if (!text) co_return nullptr;
    std::shared_ptr<Tolmar::CSVConfig::ConfigBase> config = type.create();
    // A parse error leaves here before the instance is returned, so it is never registered. A
    // table that stops at a line with a wrong cell count returns normally, and is registered with
    // the rows read so far.
    config->ParseConfigure(*text);
    co_return config;
}

engine::Task<> ConfigManager::LoadTableCSVAsync(ConfigClass type) {
    std::optional<std::string> path = type.FilePath();
    if (!path) co_return;
    co_await LoadAndRegisterAsync(std::move(type), std::move(*path));
}

engine::Task<> ConfigManager::LoadConstCSVAsync(ConfigClass type) {
    // Dereferenced unchecked: FilePath has a value for every constant class, and LoadConfigsAsync
    // sends only those here.
    std::string path = *type.FilePath();
    co_await LoadAndRegisterAsync(std::move(type), std::move(path));
}

engine::Task<> ConfigManager::LoadAndRegisterAsync(ConfigClass type, std::string path) {
    // Taken first, because type is moved into the load below.
    std::type_index key = type.type;
    std::shared_ptr<Tolmar::CSVConfig::ConfigBase> config = co_await LoadConfigAsync(std::move(type), std::move(path));
    // A failed load leaves an earlier instance in place. A successful one replaces it, while
    // callers holding the old pointer keep the old data.
    if (config) _configs[key] = std::move(config);
}

void ConfigManager::InitializeRefs(const std::vector<ConfigRefClass>& refClasses) {
    for (const ConfigRefClass& refClass : refClasses) {
        std::shared_ptr<IConfigRef> ref = refClass.create();
        ref->Initialize(*this);
        // Stored after Initialize, so a derived object can find those before it in the list but
        // not itself.
        _refs[refClass.type] = std::move(ref);
    }
}

}  // namespace App::Config
