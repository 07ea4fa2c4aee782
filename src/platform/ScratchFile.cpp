// tmpfile() makes the file in the system's temporary folder and unlinks it at once.
#include "platform/ScratchFile.h"

#include <unistd.h>

#include <cstdio>

namespace quintora {

int openScratchFile() {
    std::FILE* temporary = std::tmpfile();
    if (temporary == nullptr) return -1;
    const int descriptor = ::dup(::fileno(temporary));
    std::fclose(temporary);  // the duplicate keeps the unlinked file
    return descriptor;
}

}  // namespace quintora
