#pragma once
// The findscape-pack command line. Exit codes: 0 done, 1 content errors, 2 usage errors.

#include <ostream>

namespace pack {

inline constexpr int kExitOk = 0;
inline constexpr int kExitContentErrors = 1;
inline constexpr int kExitUsage = 2;

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// The --help text.
const char* HelpText();

}  // namespace pack
