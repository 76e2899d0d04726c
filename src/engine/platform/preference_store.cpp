/*
 * Keeps preferences in memory as one JSON object, filled from the file when a store is constructed
 * and written back only by Save. The getters go through Find and fall back to the caller's default
 * when a key is absent or its type does not fit. Each way out of Load leaves values_ an object,
 * which the lookups and setters rely on.
 */
#include "engine/platform/preference_store.h"

#include <mutex>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/paths.h"

namespace engine::platform {
namespace {

std::string Quoted(const std::filesystem::path& path) { return "Preference file \"" + path.string() + "\""; }

// Keeps a damaged file for inspection under the first free "<name>.damaged-<n>".
void MoveAside(const std::filesystem::path& file) {
    // With ".damaged-1" and ".damaged-2" present the file becomes ".damaged-3". The first free
    // name gets the only rename attempt: if that fails, the error is logged and the file stays
    // where it was.
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path aside = file;
        aside += ".damaged-" + std::to_string(n);
        std::error_code ec;
        if (std::filesystem::exists(aside, ec)) continue;
        std::filesystem::rename(file, aside, ec);
        if (ec) {
            Debug::LogError(Quoted(file) + " cannot be moved aside: " + ec.message());
        } else {
            Debug::LogError(Quoted(file) + " was kept as \"" + aside.string() + "\"");
        }
        return;
    }
    Debug::LogError(Quoted(file) + " cannot be moved aside: too many damaged copies");
}

}  // namespace

PreferenceStore& PreferenceStore::Default() {
    static std::mutex mutex;
    static std::unique_ptr<PreferenceStore> store;
    // The lock covers choosing and replacing the store; calls on the returned reference run
    // outside it.
    std::lock_guard lock(mutex);
    const std::filesystem::path file = Paths::WritableFolder() / kFileName;
    if (!store || store->File() != file) store = std::make_unique<PreferenceStore>(file);
    return *store;
}

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void PreferenceStore::Load() {
    std::optional<Bytes> data;
    try {
        data = ReadFileIfExists(file_);
    } catch (const std::filesystem::filesystem_error& e) {
        Debug::LogError(Quoted(file_) + " cannot be read (" + e.code().message() + "); starting empty");
        // A file that cannot be read stays in place, since its content may be intact; only content
        // that was read and found wrong is moved aside.
        return;
    }
    if (!data) return;
    // The final false turns parse exceptions off: bad syntax yields a discarded value, which fails
    // the object test below just as a valid array or number does.
    nlohmann::json parsed = nlohmann::json::parse(data->begin(), data->end(), nullptr, false);
    if (!parsed.is_object()) {
        Debug::LogError(Quoted(file_) + " is damaged (not a JSON object); starting empty");
        MoveAside(file_);
        return;
    }
    values_ = std::move(parsed);
}

const nlohmann::json* PreferenceStore::Find(std::string_view key) const {
    auto it = values_.find(std::string(key));
    return it == values_.end() ? nullptr : &*it;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const nlohmann::json* value = Find(key);
    return value && value->is_string() ? value->get<std::string>() : std::string(defaultValue);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const nlohmann::json* value = Find(key);
    if (!value || !value->is_number_integer()) return defaultValue;
    // A hand-edited file may hold more than an int does.
    const int64_t wide =
        value->is_number_unsigned() && value->get<uint64_t>() > INT64_MAX ? INT64_MAX : value->get<int64_t>();
    // A huge unsigned value is clamped above because converting it would wrap:
    // 18446744073709551615 would become -1 and pass this test. Clamped, it is out of range, as
    // 3000000000 is, and gives the default.
    return wide < INT32_MIN || wide > INT32_MAX ? defaultValue : static_cast<int>(wide);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const nlohmann::json* value = Find(key);
    return value && value->is_number() ? value->get<float>() : defaultValue;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
}

void PreferenceStore::SetInt(std::string_view key, int value) { values_[std::string(key)] = value; }

void PreferenceStore::SetFloat(std::string_view key, float value) { values_[std::string(key)] = value; }

bool PreferenceStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void PreferenceStore::DeleteKey(std::string_view key) { values_.erase(std::string(key)); }

void PreferenceStore::DeleteAll() { values_ = nlohmann::json::object(); }

bool PreferenceStore::Save() {
    std::string text;
    try {
        // Serialising throws when a stored string is not valid UTF-8. That happens before the file
        // is touched, so the previous file survives.
        text = values_.dump(1, '\t');
    } catch (const nlohmann::json::exception& e) {
        Debug::LogError(Quoted(file_) + " cannot be written: " + e.what());
        return false;
    }
    text += '\n';
    try {
        WriteFileAtomically(file_, AsBytes(text));
    } catch (const std::filesystem::filesystem_error& e) {
        Debug::LogError(Quoted(file_) + " cannot be written: " + e.code().message());
        return false;
    }
    return true;
}

}  // namespace engine::platform
