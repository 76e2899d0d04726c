#pragma once
// The game's data plant: one encrypted save file per block and account, "<account>_<block>.gdb" in the
// writable folder, holding one entry whose key is the block name.

#include <map>
#include <string>

#include "data/data_block.h"
#include "engine/platform/save_file.h"

namespace App::Data {

class SaveFilePlant : public IDataPlant {
public:
    // Raises std::invalid_argument for an account ID that is not a plain file-name part.
    explicit SaveFilePlant(std::string accountID);

    std::string BlockPath(const std::string& block) const;

    void SaveData(const std::string& block, const nlohmann::json& value) override;
    std::optional<nlohmann::json> LoadData(const std::string& block) override;
    // Removes this account's block files.
    void DeleteAll() override;
    void SetAsideUnreadable(const std::string& block, const std::string& reason) override;

    using IDataPlant::LoadData;
    using IDataPlant::SaveData;

private:
    engine::platform::SaveFile& Handle(const std::string& block);

    std::string _accountID;
    engine::platform::SaveFileSettings _settings;
    std::map<std::string, engine::platform::SaveFile> _files;  // open handles, by block
};

}  // namespace App::Data
