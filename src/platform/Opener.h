// Opening a content file with the desktop's associated program, as the Execute command does.
#pragma once

#include <string>

namespace quintora {

// Starts the desktop opener (`xdg-open`, or the program named by the environment variable
// QUINTORA_OPENER) with the resolved path of `path` as its one argument, directly and without a shell,
// and returns without waiting for it; nothing is left behind to reap. True when the file exists and the
// opener started. Main thread only.
bool openWithDesktop(const std::string& path);

}  // namespace quintora
