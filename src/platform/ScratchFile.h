// A temporary file for the process's own passing use, such as holding what a library prints while it is
// captured. It has no name anyone else can open and is gone when its last descriptor closes.
#pragma once

namespace quintora {

// A descriptor open for reading and writing on a new, empty scratch file, or -1 when none can be made.
int openScratchFile();

}  // namespace quintora
