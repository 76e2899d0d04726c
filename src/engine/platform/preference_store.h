#pragma once
// The preference store: a few named strings, integers and floats, kept in one small JSON file in the
// writable folder ("preferences.json"), read once and written atomically on Save.
//
// A value is typed by the setter that stored it: GetInt gives the default for a string or a float, GetString
// for a number; GetFloat also reads an integer. A damaged file is logged with its name, moved aside as
// "<name>.damaged-<n>" so nothing is lost, and the store starts empty.

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine::platform {

class PreferenceStore {
public:
    static constexpr char kFileName[] = "preferences.json";

    // The store of the writable folder. It follows a change of the writable folder (tests, --data-dir):
    // the first call after such a change loads the other folder's file, dropping unsaved changes, so do not
    // keep the reference.
    static PreferenceStore& Default();

    // Loads `file` now; a missing file is an empty store.
    explicit PreferenceStore(std::filesystem::path file);

    const std::filesystem::path& File() const { return file_; }

    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file atomically; logs and returns false when it cannot.
    bool Save();

private:
    void Load();
    const nlohmann::json* Find(std::string_view key) const;

    std::filesystem::path file_;
    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace engine::platform
