// Execute on Windows: the shell's "open" verb on the file's absolute path, which starts the program
// associated with the file's type. What a magazine may open is bounded as on Linux: only files inside the
// magazine folder (the content source confines them), and no more than a burst of requests and then a few
// a second. QUINTORA_OPENER names a program to open the file with instead.
#include "platform/Opener.h"

#include <windows.h>
// shellapi.h needs the types of windows.h first.
#include <shellapi.h>

#include <cstdlib>

#include "windows/WideText.h"

namespace quintora {

bool openWithDesktop(const std::string& path) {
    // The shell gets the file's absolute path, never the document's text, so it cannot take it for a URL
    // or a program to search for.
    std::string absolute;
    if (!admitOpenRequest(path, absolute)) return false;
    const std::wstring target = widen(absolute);
    const char* chosen = std::getenv("QUINTORA_OPENER");
    HINSTANCE result = nullptr;
    if (chosen != nullptr && *chosen != '\0') {
        const std::wstring quoted = L"\"" + target + L"\"";
        result =
            ShellExecuteW(nullptr, L"open", widen(chosen).c_str(), quoted.c_str(), nullptr, SW_SHOWNORMAL);
    } else {
        result = ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
    // ShellExecuteW reports success with a value above 32.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace quintora
