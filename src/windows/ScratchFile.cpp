// The C library's tmpfile() makes its file in the root of the current drive, which a reader without
// administrator rights may not write to (then nothing would be captured). The file is made in the user's
// temporary folder instead and removed by the system when its last handle closes.
#include "platform/ScratchFile.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>

namespace quintora {

int openScratchFile() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return -1;
    wchar_t name[MAX_PATH];
    if (GetTempFileNameW(folder, L"qnt", 0, name) == 0) return -1;
    const HANDLE file = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DeleteFileW(name);
        return -1;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_RDWR | _O_BINARY);
    if (descriptor < 0) CloseHandle(file);
    return descriptor;
}

}  // namespace quintora
