// The POSIX calls the tests use for temporary folders and the environment, for the Windows build of the
// suite (which runs under Wine); included before every test source there.
#pragma once

#include <direct.h>
#include <io.h>
#include <stdlib.h>
#include <string.h>

inline int setenv(const char* name, const char* value, int overwrite) {
    if (!overwrite && getenv(name) != nullptr) return 0;
    return _putenv_s(name, value) == 0 ? 0 : -1;
}

inline int unsetenv(const char* name) {
    return _putenv_s(name, "") == 0 ? 0 : -1;
}

// Replaces the trailing XXXXXX of `pattern` and makes that folder.
inline char* mkdtemp(char* pattern) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        char candidate[4096];
        strncpy(candidate, pattern, sizeof candidate - 1);
        candidate[sizeof candidate - 1] = '\0';
        if (_mktemp_s(candidate, strlen(candidate) + 1) != 0) return nullptr;
        if (_mkdir(candidate) == 0) {
            strcpy(pattern, candidate);
            return pattern;
        }
    }
    return nullptr;
}

// Windows has no FIFOs: the rows that make one cannot run there and are left out (Makefile).
inline int mkfifo(const char*, int) {
    return -1;
}
