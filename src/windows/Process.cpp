// A Windows process gets its arguments in the system's code page through argv, which loses every
// character outside it, so they are read again as UTF-16 and converted. A GUI-subsystem program has no
// console of its own: standard output is what the starting program redirected it to, or nothing.
#include "platform/Process.h"

#include <windows.h>
// shellapi.h needs the types of windows.h first.
#include <shellapi.h>

#include <cstdio>

#include "windows/WideText.h"

namespace quintora {

namespace {

bool validHandle(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

std::vector<std::string> programArguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(narrow(wide[i]));
    LocalFree(wide);
    return arguments;
}

bool enterFolder(const std::string& folder) {
    return SetCurrentDirectoryW(widen(folder).c_str()) != 0;
}

void useStartingConsole() {
    const bool outputGiven = validHandle(STD_OUTPUT_HANDLE);
    const bool errorGiven = validHandle(STD_ERROR_HANDLE);
    if (outputGiven && errorGiven) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!outputGiven && std::freopen("CONOUT$", "w", stdout) != nullptr)
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (!errorGiven && std::freopen("CONOUT$", "w", stderr) != nullptr)
        std::setvbuf(stderr, nullptr, _IONBF, 0);
}

}  // namespace quintora
