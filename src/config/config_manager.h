#pragma once
// Loads every configuration class of the game once, at start-up, and hands out the loaded instances:
//
//   auto levels = ConfigManager::Instance().GetConfig<LevelConfigTable>();   // none if it failed to load
//
// Files come through a settable text loader (the content layer reads them as text assets from the bundles
// "config/tables" and "config/consts"). A table class's file is "config/tables/" + its ConfigName(), a
// constant class's "config/consts/" + its class name; a class whose name contains "Const" is a constant class.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "config/config_base.h"
#include "engine/core/object.h"
#include "engine/task/task.h"
#include "foundation/singleton.h"

namespace App::Config {

class ConfigManager;

// Objects derived from the loaded configuration, built once after every class has loaded.
class IConfigRef {
public:
    virtual ~IConfigRef() = default;
    virtual void Initialize(ConfigManager& configManager) = 0;
};

// One configuration class as the manager loads it: its class name (which picks the loader), a table
// class's file name, and how to make an empty instance.
struct ConfigClass {
    std::type_index type;
    std::string name;
    std::optional<std::string> configName;  // only table classes have one
    std::function<std::unique_ptr<Tolmar::CSVConfig::ConfigBase>()> create;

    template <class T>
    static ConfigClass Of() {
        std::optional<std::string> configName;
        if constexpr (requires { T::ConfigName(); }) configName = std::string(T::ConfigName());
        return {typeid(T), engine::SimpleTypeName(typeid(T)), std::move(configName),
                [] { return std::make_unique<T>(); }};
    }

    bool IsConst() const;
    // The file the manager loads it from, "bundle/asset": "config/consts/GamePlayConst",
    // "config/tables/LevelConfig"; none for a table class without a file name.
    std::optional<std::string> FilePath() const;
};

struct ConfigRefClass {
    std::type_index type;
    std::function<std::unique_ptr<IConfigRef>()> create;

    template <class T>
    static ConfigRefClass Of() {
        return {typeid(T), [] { return std::make_unique<T>(); }};
    }
};

class ConfigManager : public Tolmar::Singleton::Singleton<ConfigManager> {
public:
    // Yields the whole text of one asset, or none when the bundle or the asset cannot be had.
    using TextLoader = std::function<engine::Task<std::optional<std::string>>(std::string bundle, std::string asset)>;

    // Loads started together and awaited together.
    static constexpr size_t kBatchSize = 8;

    static void SetTextLoader(TextLoader loader);

    // The game's configuration classes, in load order, and its derived objects (none).
    static const std::vector<ConfigClass>& ConfigClasses();
    static const std::vector<ConfigRefClass>& ConfigRefClasses();

    // Loads the game's classes. A class whose file is missing is not registered; a file that fails to parse
    // ends the task with its error, after the other loads of its batch have registered their classes, and no
    // later batch starts.
    engine::Task<> LoadAllConfigsAsync();
    // The same over any list of classes.
    engine::Task<> LoadConfigsAsync(std::vector<ConfigClass> classes, std::vector<ConfigRefClass> refClasses = {});

    // The loaded instance, or none when it was not loaded.
    template <class T>
    std::shared_ptr<T> GetConfig() const {
        return std::dynamic_pointer_cast<T>(GetConfig(typeid(T)));
    }
    std::shared_ptr<Tolmar::CSVConfig::ConfigBase> GetConfig(std::type_index type) const;

    template <class T>
    std::shared_ptr<T> GetRef() const {
        return std::dynamic_pointer_cast<T>(GetRef(typeid(T)));
    }
    std::shared_ptr<IConfigRef> GetRef(std::type_index type) const;

    // Loads and parses one file ("bundle/asset") into a new instance; none when the path cannot be split or
    // the text cannot be had. A parse error ends the task with that error.
    static engine::Task<std::shared_ptr<Tolmar::CSVConfig::ConfigBase>> LoadConfigAsync(ConfigClass type,
                                                                                        std::string path);
    template <class T>
    static engine::Task<std::shared_ptr<T>> LoadConfigAsync(std::string path) {
        co_return std::dynamic_pointer_cast<T>(co_await LoadConfigAsync(ConfigClass::Of<T>(), std::move(path)));
    }

    // Loads a table class from "config/tables/" + its file name and registers it.
    engine::Task<> LoadTableCSVAsync(ConfigClass type);
    // Loads a file as a T without registering it.
    template <class T>
    static engine::Task<std::shared_ptr<T>> LoadTableCSVAsync(std::string path) {
        co_return co_await LoadConfigAsync<T>(std::move(path));
    }
    // Loads a constant class from "config/consts/" + its class name and registers it.
    engine::Task<> LoadConstCSVAsync(ConfigClass type);

private:
    friend ConfigClass;
    static constexpr std::string_view DefaultTableBundle = "config/tables/";
    static constexpr std::string_view DefaultConstBundle = "config/consts/";

    engine::Task<> LoadAndRegisterAsync(ConfigClass type, std::string path);
    void InitializeRefs(const std::vector<ConfigRefClass>& refClasses);

    std::unordered_map<std::type_index, std::shared_ptr<Tolmar::CSVConfig::ConfigBase>> _configs;
    std::unordered_map<std::type_index, std::shared_ptr<IConfigRef>> _refs;
    static inline TextLoader _textLoader;
};

}  // namespace App::Config
