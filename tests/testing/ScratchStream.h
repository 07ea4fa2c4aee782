// A stdio stream on a scratch file, for tests that read back what code prints to a FILE*. The C
// library's tmpfile() writes to the drive's root on Windows and fails there now and then (under Wine
// too), which would fail a test for a reason of its own.
#pragma once

#include <unistd.h>

#include <cstdio>

#include "platform/ScratchFile.h"

namespace quintora::test {

// A stream open for reading and writing, or nullptr.
inline std::FILE* scratchStream() {
    const int descriptor = openScratchFile();
    if (descriptor < 0) return nullptr;
    std::FILE* stream = ::fdopen(descriptor, "w+b");
    if (stream == nullptr) ::close(descriptor);
    return stream;
}

}  // namespace quintora::test
