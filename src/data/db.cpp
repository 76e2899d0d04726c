/*
 * Owns the plant and the three blocks, which are built on first use. Init hands each block a
 * borrowed pointer to the plant, then loads it.
 */
#include "data/db.h"

namespace App::Data {

std::string DB::_accountID;
std::unique_ptr<IDataPlant> DB::_sharedPlant;

SettingsDataBlock& DB::Settings() {
    static SettingsDataBlock block;
    return block;
}

UserDataBlock& DB::User() {
    static UserDataBlock block;
    return block;
}

BagDataBlock& DB::Bag() {
    static BagDataBlock block;
    return block;
}

void DB::Init(const std::string& accountID) {
    // Built before anything is replaced, so an unusable account ID throws with the previous plant
    // still connected.
    auto plant = std::make_unique<SaveFilePlant>(accountID);
    _accountID = accountID;
    _sharedPlant = std::move(plant);
    for (DataBlock<>* block : {static_cast<DataBlock<>*>(&Settings()), static_cast<DataBlock<>*>(&User()),
                               static_cast<DataBlock<>*>(&Bag())}) {
        block->Setup(_sharedPlant.get());
        block->Load();
    }
}

}  // namespace App::Data
