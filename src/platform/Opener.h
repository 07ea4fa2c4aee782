// Opening a content file with the desktop's associated program, as the Execute command does.
#pragma once

#include <string>

#include "platform/RateLimit.h"

namespace quintora {

// Starts the desktop opener (`xdg-open`, or the program named by the environment variable
// QUINTORA_OPENER) with the absolute path of the file `path` names as its one argument (never the text as
// written), directly and without a shell, and returns without waiting for it; nothing is left behind to reap.
// The opener is looked up on the absolute entries of PATH only and gets no descriptor but the standard three.
// True when the file exists inside the magazine folder (the working directory, after resolving links and
// "..") and the opener started. A file outside it is refused with a line on standard error; requests beyond a
// burst of 16, then about 3 a second, are refused too (said once). Main thread only.
bool openWithDesktop(const std::string& path);

// The limit on opener starts (tests reset it).
RateLimit& openerRateLimit();

// The checks every desktop opener makes first (OpenerRequest.cpp): takes a start from openerRateLimit()
// (saying once that requests are refused while there is none), then finds the absolute path of the file
// `path` names through the content source (saying once per name that a file outside the magazine was
// refused). True when the request may go on with `absolute`, which is then not empty.
bool admitOpenRequest(const std::string& path, std::string& absolute);

}  // namespace quintora
