// `quintora --check`: checks the magazine in the working directory and prints every finding.
#pragma once

#include <cstdio>

namespace quintora {

inline constexpr int kExitCheckClean = 0;   // no error (warnings allowed)
inline constexpr int kExitCheckErrors = 1;  // at least one error

// Prints every finding on `out`, one a line, and returns the exit code. Opens no window and no audio
// device.
int runCheckCommand(std::FILE* out);

}  // namespace quintora
