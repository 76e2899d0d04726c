#pragma once
// The configuration check of the content build: every table of "config/tables" and constant file of
// "config/consts" that the game loads is read by the game's own configuration class, so a file the game
// would refuse (a cell that is no number, a repeated key, a line with the wrong number of cells) fails the
// build with the game's own message. A file the game does not load is not checked.

#include <memory>
#include <optional>
#include <string>

#include "config/config_base.h"
#include "pack/content_checks.h"

namespace pack {

void CheckConfigurationFiles(ContentModel& model, Diagnostics& diagnostics);

// Reads the text with the game's class for the file "bundle/asset" ("config/tables/LevelConfig"): the
// loaded instance, or none after an error naming the file. None without an error for a file the game does
// not load.
std::unique_ptr<Tolmar::CSVConfig::ConfigBase> ReadConfigurationFile(ContentModel& model, Diagnostics& diagnostics,
                                                                     const SourceAsset& asset,
                                                                     const std::string& bundle);

}  // namespace pack
