// `quintora --check`: checks the magazine in the working directory and prints every finding.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "check/Finding.h"

namespace quintora {

inline constexpr int kExitCheckClean = 0;   // no error (warnings allowed)
inline constexpr int kExitCheckErrors = 1;  // at least one error

// Prints every finding on `out`, one a line, and returns the exit code: `before` first (what was found
// about the magazine's container, such as an archive's refused entries), then the document's, named
// `documentName` (the player's name for the document when empty). Opens no window and no audio device.
int runCheckCommand(std::FILE* out, const std::vector<Finding>& before = {},
                    const std::string& documentName = "");

}  // namespace quintora
