#pragma once
// The sound-key check: every row of the audio table ("AudioConfig") names an audio clip that the content
// holds, no key is listed twice, and every click sound a template names (a button's "_clickSound") is a key
// of the table. Errors name the file and the line or the key.

#include "pack/content_checks.h"

namespace pack {

void CheckSoundKeys(ContentModel& model, Diagnostics& diagnostics);

}  // namespace pack
