/*
 * Stores each block in a file of its own and keeps opened files in _files for reuse. LoadData
 * opens a file and caches its handle; SaveData gets the handle from Handle, which opens or creates
 * the file when none is cached. SetAsideUnreadable and DeleteAll drop handles before touching the
 * disk, so a later save starts from what is there.
 */
#include "data/save_file_plant.h"

#include <filesystem>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"

namespace App::Data {
namespace fs = std::filesystem;
using engine::platform::SaveFile;

namespace {

// The password is the account ID, which lies in the clear beside the files, so heavy key stretching would
// buy nothing and cost every start-up; this count keeps the derivation to a few milliseconds.
constexpr uint32_t kIterations = 10'000;

// The ID becomes the front of a file name, so separators are refused: "a/b" would point into
// another folder.
bool IsPlainName(const std::string& id) {
    if (id.empty() || id == "." || id == "..") return false;
    for (char c : id) {
        if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
    }
    return true;
}

// A kill during a save leaves the atomic write's temporary file; the block file itself is whole.
void RemoveStrayTemporary(const fs::path& path) {
    fs::path temp = path;
    temp += ".tmp";
    // With the error code, a missing temporary gives false instead of raising, so the warning
    // appears just when a file was removed.
    std::error_code ec;
    if (fs::remove(temp, ec))
        engine::Debug::LogWarning("Removed " + temp.string() + ", left by a save that did not finish");
}

}  // namespace

SaveFilePlant::SaveFilePlant(std::string accountID) : _accountID(std::move(accountID)) {
    if (!IsPlainName(_accountID)) {
        throw std::invalid_argument("account ID '" + _accountID + "' cannot name a save file");
    }
    _settings.password = _accountID;
    _settings.iterations = kIterations;
}

// Account "42" and block "UserDataModel" give "42_UserDataModel.gdb".
std::string SaveFilePlant::BlockPath(const std::string& block) const { return _accountID + "_" + block + ".gdb"; }

SaveFile& SaveFilePlant::Handle(const std::string& block) {
    auto it = _files.find(block);
    if (it != _files.end()) return it->second;
    fs::path path = SaveFile::Resolve(BlockPath(block));
    SaveFile file = [&] {
        try {
            return SaveFile::OpenOrCreate(path, _settings);
        } catch (const engine::platform::SaveFileIoError&) {
            // An input or output failure does not show that the contents are bad, so the file
            // stays where it is and the error goes to the caller. This handler stands first to
            // keep such errors from the general one below.
            throw;
        } catch (const engine::platform::SaveFileError& e) {
            // A file that turned unreadable since it was loaded: keep it aside and write a new one.
            SetAsideUnreadable(block, e.what());
            return SaveFile::Create(path, _settings);
        }
    }();
    return _files.emplace(block, std::move(file)).first->second;
}

void SaveFilePlant::SaveData(const std::string& block, const nlohmann::json& value) {
    SaveFile& file = Handle(block);
    file.Set(block, value);
    file.Save();
}

std::optional<nlohmann::json> SaveFilePlant::LoadData(const std::string& block) {
    fs::path path = SaveFile::Resolve(BlockPath(block));
    // Done before the existence check, so a leftover goes even when no block file was ever
    // completed.
    RemoveStrayTemporary(path);
    if (!SaveFile::Exists(path)) return std::nullopt;
    SaveFile file = SaveFile::Open(path, _settings);
    const nlohmann::json* value = file.Find(block);
    // A file that opens but lacks its entry counts as unreadable: DataBlock<T>::Load catches this
    // and has the file set aside.
    if (!value) throw engine::platform::SaveFileError(path, "has no entry '" + block + "'");
    // The value is copied first because the pointer refers to data held by the file object, which
    // is moved away next.
    nlohmann::json copy = *value;
    // Replaces a handle cached earlier, which emplace would have kept with its older contents.
    _files.insert_or_assign(block, std::move(file));
    return copy;
}

void SaveFilePlant::SetAsideUnreadable(const std::string& block, const std::string& reason) {
    // LoadData may already have cached this handle when the JSON then failed to fit the model.
    // Left in place, it would carry the rejected contents into the next save.
    _files.erase(block);
    fs::path path = SaveFile::Resolve(BlockPath(block));
    try {
        fs::path aside = engine::platform::SetAside(path);
        engine::Debug::LogError("Save file " + path.string() + " cannot be read (" + reason + "); kept as " +
                                aside.filename().string() + ", the " + block + " block starts from its defaults");
    } catch (const fs::filesystem_error& e) {
        // Logged and not raised, since DataBlock<T>::Load calls this while handling an error and
        // must still go on to build the default model.
        engine::Debug::LogError("Save file " + path.string() + " cannot be read (" + reason +
                                ") nor moved aside: " + e.code().message() + "; the " + block + " block starts anew");
    }
}

void SaveFilePlant::DeleteAll() {
    _files.clear();
    fs::path folder = SaveFile::Resolve(".");
    std::error_code ec;
    const std::string prefix = _accountID + "_";
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(".gdb")) fs::remove(entry.path(), ec);
    }
}

}  // namespace App::Data
