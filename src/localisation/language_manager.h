#pragma once
// LanguageManager: every player-visible text by key in the current language's table.
//
// The list of languages ("LanguageConfig") and one key-to-text table per language (named by the language)
// are JSON text assets of the "config/json" bundle. At start the manager picks the language stored in the
// preference "LanguageIdentify", else the system language when the list has it, else the list's entry of
// index 0; setting Language loads that table, rebuilds the fallback font for the glyphs the screens' fonts
// lack, then calls the language-change listeners in the order they registered.
//
// Until the first table has loaded every lookup misses (and warns); start-up waits for Ready() so that the
// screens open with their texts.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/task/task.h"
#include "engine/ui/font.h"
#include "localisation/configuration_data.h"
#include "localisation/language_keys.h"

namespace Language {

class LanguageManager : public std::enable_shared_from_this<LanguageManager> {
public:
    // A language-change listener; listeners are told apart by identity, so keep the handle to remove it.
    using EventFunc = std::shared_ptr<const std::function<void()>>;
    static EventFunc MakeEventFunc(std::function<void()> callback);

    static constexpr const char* LanguageIdentify = "LanguageIdentify";
    static constexpr const char* JsonBundle = "config/json";
    static constexpr const char* LanguageConfigFile = "LanguageConfig";
    // The platform's name of its English system language: the fallback for an unsupported name.
    static constexpr const char* English = "English";
    static constexpr const char* FontExtraKey = Keys::FontExtra;
    static constexpr const char* FontNameKey = Keys::FontNameAndroid;
    static constexpr const char* TemplateFolder = "Language/Prefab/";
    static constexpr const char* PictureFolder = "Language/Picture/";

    // Made on first use, which starts its initialisation without waiting for it.
    static LanguageManager& Instance();
    // Whether the manager exists already (without making it).
    static bool Exists();
    // Empties the list and the table, then replaces Instance with a new manager (which initialises itself).
    static void Clear();

    LanguageManager() = default;
    LanguageManager(const LanguageManager&) = delete;

    const std::string& Language() const { return _curLanguage; }
    // Selects the language (an unsupported name selects "English", with an error) and starts its load.
    void SetLanguage(const std::string& value);

    // The key's text; a missing key logs "键值不存在:<key>" and gives the default.
    std::string GetLanguage(const std::string& key, const std::string& defaultValue) const;
    bool GetLanguage(const std::string& key, std::string& value) const;
    // The template "Language/Prefab/<text of key>" of the built-in resources; none (logged) when absent.
    std::shared_ptr<engine::Template> GetTemplate(const std::string& key) const;

    void AddEventHandler(const EventFunc& handler);
    void RemoveEventHandler(const EventFunc& handler);

    // The supported languages by name, in the order the list first named them.
    const std::vector<std::pair<std::string, ConfigurationData>>& Cfgs() const { return _cfgs; }
    std::vector<std::string> GetLanguagesName() const;
    std::vector<std::string> GetLanguagesDescribe() const;
    // The name of the first language of that index, or "en".
    std::string GetLanguageName(int theIndex) const;
    std::vector<std::string> GetLanguageKeys() const;
    bool IsEnglish() const { return _curLanguage == "en"; }

    const std::shared_ptr<engine::ui::Font>& FallbackFont() const { return _fallbackFont; }
    void RefreshFallbackFont();
    // Loads the current language's table, then tells the listeners.
    engine::Task<> SwitchLanguageAsync();

    // Whether the start has ended: the list read and the first table loaded, or either failed.
    bool Ready() const { return _ready; }

    // The text asset `file` of "config/json"; fails when it is missing or does not parse.
    static engine::Task<nlohmann::json> LoadJsonAsync(std::string file);

    // The names of the node and its ancestors, root first, joined by ".", without "Canvas (Environment).".
    static std::string GetTransPath(const engine::Transform& self);

private:
    static engine::Task<> InitAsync(std::shared_ptr<LanguageManager> self);
    static engine::Task<> SwitchAsync(std::shared_ptr<LanguageManager> self);
    const ConfigurationData* FindConfig(const std::string& name) const;
    void NotifyListeners();

    std::string _curLanguage;
    std::vector<std::pair<std::string, ConfigurationData>> _cfgs;
    std::map<std::string, std::string> languagesData;
    std::shared_ptr<engine::ui::Font> _fallbackFont;
    std::vector<EventFunc> _handler;
    bool _ready = false;
};

}  // namespace Language
