#pragma once
// The player's data models and their save-file form (fields by name; a field missing from an older file
// keeps its default).

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "data/data_block.h"

namespace App::Data {

enum class BagItemType : int32_t { Gold = 1, Diamond = 2 };

struct BagDataModel : IDataModel {
    std::map<int32_t, int32_t> Items;
};

struct SettingsDataModel : IDataModel {
    bool MusicOn = true;
    bool SoundOn = true;
    bool VibrateOn = true;
    std::string Language;
};

struct UserDataModel : IDataModel {
    int32_t Level = 1;
};

// Items are stored as an object keyed by the item id's decimal text: {"Items": {"1": 250}}.
void to_json(nlohmann::json& j, const BagDataModel& m);
void from_json(const nlohmann::json& j, BagDataModel& m);
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SettingsDataModel, MusicOn, SoundOn, VibrateOn, Language)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(UserDataModel, Level)

}  // namespace App::Data
