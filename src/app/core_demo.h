#pragma once
// The headless demo of the engine core: a loading run of six timed steps through the loading manager,
// with tasks and tweens doing the work, printed as it goes.

#include <cstdint>
#include <optional>
#include <ostream>

namespace app {

// Runs the demo until its loading run finishes (or `maxFrames` pass); returns the process exit code.
int RunCoreDemo(std::ostream& out, std::optional<int64_t> maxFrames);

}  // namespace app
