#pragma once
// The game's player data: three blocks connected to one save-file plant at start-up.

#include <memory>
#include <string>

#include "data/data_blocks.h"
#include "data/save_file_plant.h"

namespace App::Data {

class DB {
public:
    static SettingsDataBlock& Settings();
    static UserDataBlock& User();
    static BagDataBlock& Bag();

    // Connects every block to a save-file plant for the account and loads it. A block whose file cannot be
    // read starts from its defaults (the file is kept aside and the error logged); the others load as usual.
    static void Init(const std::string& accountID);
    // Does nothing: the player's data is never dropped while the game runs.
    static void Delete() {}

private:
    static std::string _accountID;
    static std::unique_ptr<IDataPlant> _sharedPlant;
};

}  // namespace App::Data
