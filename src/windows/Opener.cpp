// Execute on Windows: the shell's "open" verb on the resolved path, which starts the program associated
// with the file's type. What a magazine may open is bounded as on Linux: only files inside the magazine
// folder (the working directory) once links and ".." are resolved, and no more than a burst of requests
// and then a few a second. QUINTORA_OPENER names a program to open the file with instead.
#include "platform/Opener.h"

#include <windows.h>
// shellapi.h needs the types of windows.h first.
#include <shellapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/ContentPath.h"
#include "windows/WideText.h"

namespace quintora {

namespace {

constexpr double kBurst = 16;
constexpr double kRequestsPerSecond = 3;

// The final path of an existing file or folder, links resolved, without the "\\?\" prefix; "" when it
// cannot be opened.
std::wstring finalPath(const std::wstring& path) {
    const HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return L"";
    std::wstring result(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(handle, result.data(), static_cast<DWORD>(result.size()), 0);
    if (length >= result.size()) {
        result.resize(length + 1);
        length = GetFinalPathNameByHandleW(handle, result.data(), static_cast<DWORD>(result.size()), 0);
    }
    CloseHandle(handle);
    if (length == 0 || length >= result.size()) return L"";
    result.resize(length);
    if (result.rfind(L"\\\\?\\", 0) == 0) result.erase(0, 4);
    return result;
}

bool isFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Whether `target` is below the magazine folder. Windows names compare without regard to case.
bool insideMagazine(const std::wstring& target) {
    std::wstring folder = finalPath(L".");
    if (folder.empty() || target.empty()) return false;
    if (folder.back() != L'\\') folder += L'\\';
    return target.size() > folder.size() &&
           CompareStringOrdinal(target.data(), static_cast<int>(folder.size()), folder.data(),
                                static_cast<int>(folder.size()), TRUE) == CSTR_EQUAL;
}

void reportOutside(const std::string& path) {
    static std::set<std::string> reported;
    if (reported.size() < 64 && reported.insert(path).second) {
        std::fprintf(stderr, "Execute: refused \"%s\": not inside the magazine folder\n", path.c_str());
    }
}

double secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

RateLimit& openerRateLimit() {
    static RateLimit limit(kBurst, kRequestsPerSecond);
    return limit;
}

bool openWithDesktop(const std::string& path) {
    if (!openerRateLimit().take(secondsNow())) {
        static bool reported = false;
        if (!reported) {
            std::fputs("Execute: too many files opened at once; further requests are refused for a while\n",
                       stderr);
            reported = true;
        }
        return false;
    }
    const std::string resolved = resolveContentPath(path);
    if (resolved.empty() || !isFile(widen(resolved))) return false;
    const std::wstring target = finalPath(widen(resolved));
    if (!insideMagazine(target)) {
        reportOutside(path);
        return false;
    }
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
