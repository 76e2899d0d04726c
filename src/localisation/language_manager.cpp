/*
 * Keeps one shared manager that turns keys into texts of the current language. Instance creates it
 * and starts InitAsync, which fills the language list, chooses a name and hands it to SetLanguage;
 * that starts SwitchAsync, which replaces the table, rebuilds the fallback font and calls the
 * listeners. Lookups are synchronous and read whatever table is loaded at that moment. Both
 * coroutines hold a shared pointer to their manager, so one that is replaced meanwhile lives until
 * they end.
 */
#include "localisation/language_manager.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "content/asset_bundle_manager.h"
#include "content/asset_ref.h"
#include "engine/bundle/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/platform/device.h"
#include "engine/platform/fonts.h"
#include "engine/platform/paths.h"
#include "engine/platform/preference_store.h"

namespace Language {

namespace {

// A function-local static is built on the first call, so use from another file's static
// initialisation does not depend on link order.
std::shared_ptr<LanguageManager>& Slot() {
    static std::shared_ptr<LanguageManager> instance;
    return instance;
}

std::string Lower(std::string text) {
    // Each byte is passed as unsigned char because std::tolower is undefined for negative values,
    // which bytes above 127 become where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

// Every call allocates a new handle, so wrapping the same callback twice gives two distinct
// listeners. Only the returned handle, or a copy of it, can remove the registration.
LanguageManager::EventFunc LanguageManager::MakeEventFunc(std::function<void()> callback) {
    return std::make_shared<const std::function<void()>>(std::move(callback));
}

LanguageManager& LanguageManager::Instance() {
    // The flag lives outside the manager, so making a new manager after a reset does not add the
    // handler a second time.
    static bool resetHooked = false;
    if (!resetHooked) {
        resetHooked = true;
        // Each engine run (each test) starts without a language: the next use reads its own content.
        engine::Engine::Get().AddResetHandler([] { Slot().reset(); });
    }
    if (!Slot()) {
        // The slot is filled before InitAsync starts, so a call to Instance made while it runs
        // finds this manager instead of creating another.
        Slot() = std::make_shared<LanguageManager>();
        engine::Forget(InitAsync(Slot()));
    }
    return *Slot();
}

bool LanguageManager::Exists() { return Slot() != nullptr; }

// Listeners belong to the old manager and are not carried over, so they have to be registered
// again. References obtained from Instance before this call must not be kept.
void LanguageManager::Clear() {
    if (Slot()) {
        Slot()->_cfgs.clear();
        Slot()->languagesData.clear();
    }
    Slot().reset();
    Instance();
}

engine::Task<> LanguageManager::InitAsync(std::shared_ptr<LanguageManager> self) {
    try {
        const nlohmann::json list = co_await LoadJsonAsync(LanguageConfigFile);
        for (const ConfigurationData& entry : list.get<std::vector<ConfigurationData>>()) {
            // A repeated name replaces the earlier entry's data but keeps its position: a list of
            // A, B, A gives A (with the last data), then B.
            auto it = std::find_if(self->_cfgs.begin(), self->_cfgs.end(),
                                   [&](const auto& pair) { return pair.first == entry.name; });
            if (it != self->_cfgs.end()) {
                it->second = entry;
            } else {
                self->_cfgs.emplace_back(entry.name, entry);
            }
        }
    } catch (...) {
        // A failed start also counts as ended; otherwise start-up, which waits for Ready(), would
        // wait for ever.
        self->_ready = true;
        throw;
    }
    std::string language = engine::platform::PreferenceStore::Default().GetString(LanguageIdentify);
    if (language.empty()) {
        language = engine::platform::Device::SystemLanguageName();
        // Only the system language is checked here, so an unsupported one leads to the entry of
        // index 0. An unsupported stored name goes on to SetLanguage, which replaces it with
        // English.
        if (!self->FindConfig(language)) {
            auto it = std::find_if(self->_cfgs.begin(), self->_cfgs.end(),
                                   [](const auto& pair) { return pair.second.index == 0; });
            if (it != self->_cfgs.end()) {
                language = it->first;
            } else {
                language = English;
                engine::Debug::LogError("语言种类配置文件中，没有Default标识!");
            }
        }
    }
    self->SetLanguage(language);
}

// Choosing the current language again returns early, without a reload or a call to the listeners.
// The preference is only read in InitAsync; this method does not store the choice.
void LanguageManager::SetLanguage(const std::string& value) {
    if (!_curLanguage.empty() && _curLanguage == value) return;
    if (FindConfig(value)) {
        _curLanguage = value;
    } else {
        engine::Debug::LogError("不支持该语言 " + value);
        _curLanguage = English;
    }
    engine::Forget(SwitchLanguageAsync());
}

// shared_from_this needs a manager owned by a shared_ptr, as Instance makes it; on a plain object
// it throws.
engine::Task<> LanguageManager::SwitchLanguageAsync() { return SwitchAsync(shared_from_this()); }

engine::Task<> LanguageManager::SwitchAsync(std::shared_ptr<LanguageManager> self) {
    nlohmann::json table;
    try {
        table = co_await LoadJsonAsync(self->_curLanguage);
        // The conversion goes into a local map first. A table with a value that is not a string
        // throws here, and the previous texts stay in place.
        std::map<std::string, std::string> texts = table.get<std::map<std::string, std::string>>();
        self->languagesData = std::move(texts);
    } catch (...) {
        self->_ready = true;
        throw;
    }
    // The order matters: the font is chosen by keys of the new table, and listeners must find the
    // new texts, the new font and Ready() already set.
    self->RefreshFallbackFont();
    self->_ready = true;
    self->NotifyListeners();
}

// The name is taken by value because the coroutine still needs it after suspending, when a
// caller's string may be gone. Failures carry the asset's place, such as "config/json/English: "
// and then the parser's message.
engine::Task<nlohmann::json> LanguageManager::LoadJsonAsync(std::string file) {
    auto text =
        co_await Tolmar::ABM::AssetBundleManager::Instance()->LoadAssetAsync<engine::TextAsset>(JsonBundle, file);
    if (!text) throw std::runtime_error(std::string(JsonBundle) + "/" + file + ": no such text asset");
    try {
        co_return nlohmann::json::parse(text->Text());
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string(JsonBundle) + "/" + file + ": " + e.what());
    }
}

void LanguageManager::NotifyListeners() {
    // A listener may add or remove listeners; this round calls those registered when it began.
    const std::vector<EventFunc> listeners = _handler;
    // The copied handles keep each callback alive, so a listener removed during the round is still
    // called once. A std::exception from one is logged and the remaining ones still run.
    for (const EventFunc& listener : listeners) {
        if (!listener || !*listener) continue;
        try {
            (*listener)();
        } catch (const std::exception& e) {
            engine::Debug::LogException(e, "language-change listener");
        }
    }
}

// The default stands in for a missing key only; a key whose text is empty gives the empty string.
std::string LanguageManager::GetLanguage(const std::string& key, const std::string& defaultValue) const {
    std::string value;
    return GetLanguage(key, value) ? value : defaultValue;
}

// On a miss `value` is left untouched, so callers must test the result.
bool LanguageManager::GetLanguage(const std::string& key, std::string& value) const {
    auto it = languagesData.find(key);
    if (it == languagesData.end()) {
        engine::Debug::LogWarning("键值不存在:" + key);
        return false;
    }
    value = it->second;
    return true;
}

std::shared_ptr<engine::Template> LanguageManager::GetTemplate(const std::string& key) const {
    const std::string text = GetLanguage(key, "");
    const auto path =
        engine::platform::Paths::ResourcesFolder() / (std::string(TemplateFolder) + text + ".template.json");
    std::ifstream in(path, std::ios::binary);
    // A missing key yields an empty text, which would name a file called just ".template.json".
    // The empty test rejects that even if such a file exists.
    if (text.empty() || !in) {
        engine::Debug::LogError("没有找到预制体 " + text);
        return nullptr;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    try {
        return std::make_shared<engine::Template>(contents.str(), "resources/" + std::string(TemplateFolder) + text);
    } catch (const std::exception& e) {
        engine::Debug::LogError("没有找到预制体 " + text + " (" + e.what() + ")");
        return nullptr;
    }
}

void LanguageManager::AddEventHandler(const EventFunc& handler) {
    if (handler) _handler.push_back(handler);
}

void LanguageManager::RemoveEventHandler(const EventFunc& handler) {
    // Removes the last registration, as removing from a multicast delegate does.
    for (auto it = _handler.rbegin(); it != _handler.rend(); ++it) {
        if (*it == handler) {
            // A reverse iterator's base() is one element further on, so the next one's base() is
            // the element itself. With handlers A, B, A, removing A leaves A, B. The erase
            // invalidates the iterators, hence the immediate return.
            _handler.erase(std::next(it).base());
            return;
        }
    }
}

std::vector<std::string> LanguageManager::GetLanguagesName() const {
    std::vector<std::string> names;
    for (const auto& [name, cfg] : _cfgs) names.push_back(name);
    return names;
}

std::vector<std::string> LanguageManager::GetLanguagesDescribe() const {
    std::vector<std::string> describes;
    for (const auto& [name, cfg] : _cfgs) describes.push_back(cfg.describe);
    return describes;
}

std::string LanguageManager::GetLanguageName(int theIndex) const {
    for (const auto& [name, cfg] : _cfgs) {
        if (cfg.index == theIndex) return name;
    }
    return "en";
}

// The keys come out in ascending order, because the table is a std::map.
std::vector<std::string> LanguageManager::GetLanguageKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, text] : languagesData) keys.push_back(key);
    return keys;
}

// The pointer refers into _cfgs and is valid only until that list changes.
const ConfigurationData* LanguageManager::FindConfig(const std::string& name) const {
    for (const auto& [key, cfg] : _cfgs) {
        if (key == name) return &cfg;
    }
    return nullptr;
}

// The old font is dropped first, so each early return leaves no fallback font rather than the
// previous language's. A bundled font named by FontExtraKey wins; installed files are searched
// only when it yields none.
void LanguageManager::RefreshFallbackFont() {
    _fallbackFont.reset();
    std::shared_ptr<engine::ui::Font> font;
    const std::string extra = GetLanguage(FontExtraKey, "");
    if (!extra.empty()) {
        if (auto ref = Tolmar::ABM::AssetRef::Parse(extra)) {
            if (auto asset = ref->Load<engine::FontAsset>()) font = engine::ui::Font::Of(*asset);
        }
    }
    if (!font) {
        const std::string name = Lower(GetLanguage(FontNameKey, ""));
        if (name.empty()) return;
        const auto files = engine::platform::Fonts::InstalledFontFiles();
        auto stem = [](const std::filesystem::path& file) { return Lower(file.stem().string()); };
        // An exact match on the file name without extension is tried over all files before a
        // partial one. For "sans", "Sans.ttf" is thus chosen even if "Sans-Bold.ttf" comes earlier
        // in the list.
        auto found = std::find_if(files.begin(), files.end(), [&](const auto& file) { return stem(file) == name; });
        if (found == files.end()) {
            found = std::find_if(files.begin(), files.end(),
                                 [&](const auto& file) { return stem(file).find(name) != std::string::npos; });
        }
        if (found == files.end()) return;
        try {
            font = engine::ui::Font::FromFile(*found);
        } catch (const std::exception& e) {
            engine::Debug::LogError("Create Font " + found->string() + ": " + e.what());
            return;
        }
        engine::Debug::Log("Create Font " + found->string());
    }
    _fallbackFont = std::move(font);
}

// Names are collected from the node upwards and then joined in reverse. For example "Canvas
// (Environment).Panel.Title" becomes "Panel.Title".
std::string LanguageManager::GetTransPath(const engine::Transform& self) {
    std::vector<std::string> names;
    for (const engine::Transform* t = &self; t; t = t->Parent()) names.push_back(t->GetNode()->Name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '.';
        path += *it;
    }
    // The trailing dot is part of the match, so a path that consists of that canvas alone keeps
    // its name.
    const std::string removed = "Canvas (Environment).";
    for (size_t at = path.find(removed); at != std::string::npos; at = path.find(removed))
        path.erase(at, removed.size());
    return path;
}

}  // namespace Language
