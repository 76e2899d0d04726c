#pragma once
// The load of the kill test (scripts/kill-test): once the main screen shows, the player's gold changes every
// frame and the level every few frames, through the game's own data blocks and save files, and every save is
// announced on standard output before it starts and after it ended, each line flushed at once. A run killed
// at any moment can then be checked against what it had saved:
//
//   soak loaded level 3 gold 120      what the start-up loaded
//   soak saving gold 121               a save begins
//   soak saved gold 121                it ended
//   soak saving level 4
//   soak saved level 4

#include <cstdint>
#include <ostream>
#include <string>

namespace app {

class SaveSoak {
public:
    explicit SaveSoak(std::ostream& out) : out_(out) {}
    // Called every frame once the main screen has shown; the first call reports what was loaded.
    void Step();

    static constexpr int64_t LevelEveryFrames = 5;

private:
    void Line(const std::string& text);

    std::ostream& out_;
    int64_t steps_ = 0;
};

}  // namespace app
