#include "screens/game_sounds.h"

namespace App::UI {

// The audio manager plays these once it is part of the game; until then the screens are silent.
void PlaySound(const char*) {}

}  // namespace App::UI
