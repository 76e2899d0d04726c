#pragma once
// The sound-key check: every row of the audio table ("AudioConfig") names an audio clip that the content
// holds, and every click sound a template names (a button's "_clickSound") is a key of the table. The table
// is read as the game reads it; what the game refuses in it (a key listed twice) is the configuration
// check's (config_checks.h). Errors name the file and the line or the key.

#include "pack/content_checks.h"

namespace pack {

void CheckSoundKeys(ContentModel& model, Diagnostics& diagnostics);

}  // namespace pack
