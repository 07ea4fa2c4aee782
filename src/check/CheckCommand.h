// `quintora --check`: checks the magazine in the working directory and prints every finding.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "check/Finding.h"

namespace quintora {

inline constexpr int kExitCheckClean = 0;   // no error (warnings allowed)
inline constexpr int kExitCheckErrors = 1;  // at least one error

// What `--check` prints besides the findings, and in which form.
struct CheckOptions {
    enum class Format { Text, Json };
    Format format = Format::Text;
    bool listItems = false;  // --list: the table of the items after the findings (text form only)
};

// Prints every finding on `out` (one a line, or as one JSON array) and, when asked, the items; returns
// the exit code. `before` comes first (what was found about the magazine's container, such as an
// archive's refused entries), then the document's, named `documentName` (the player's name for the
// document when empty). Opens no window and no audio device.
int runCheckCommand(std::FILE* out, const CheckOptions& options = {}, const std::vector<Finding>& before = {},
                    const std::string& documentName = "");

}  // namespace quintora
