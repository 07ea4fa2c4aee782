// `quintora --check`: checks the magazine in the working directory and prints every finding.
#pragma once

#include <cstdio>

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
// the exit code. Opens no window and no audio device.
int runCheckCommand(std::FILE* out, const CheckOptions& options = {});

}  // namespace quintora
