// The magazine folder as a ContentSource on Windows. A name is resolved by the content path rules, then
// by the system (the final path of an open handle) to a path without links or ".." that must lie below
// the working directory; names compare without regard to letter case, as the file system takes them.
// Every name goes to the wide-character API as UTF-16. A file is opened for reading by that final path
// and its type checked on the handle before anything is read.
#include <windows.h>

#include <algorithm>
#include <new>
#include <utility>

#include "platform/ContentPath.h"
#include "platform/ContentSource.h"
#include "windows/WideText.h"

namespace quintora {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The final path of what `path` names (a file or a folder), links resolved, without the "\\?\" prefix;
// "" with the system's error when it cannot be opened.
std::wstring finalPath(const std::wstring& path, DWORD& error) {
    const HANDLE handle =
        CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return L"";
    }
    std::wstring result(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(handle, result.data(), static_cast<DWORD>(result.size()), 0);
    if (length >= result.size()) {
        result.resize(length + 1);
        length = GetFinalPathNameByHandleW(handle, result.data(), static_cast<DWORD>(result.size()), 0);
    }
    error = GetLastError();
    CloseHandle(handle);
    if (length == 0 || length >= result.size()) return L"";
    result.resize(length);
    if (result.rfind(L"\\\\?\\", 0) == 0) result.erase(0, 4);
    return result;
}

bool sameName(const std::wstring& a, std::size_t length, const std::wstring& b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(length), b.data(), static_cast<int>(length),
                                TRUE) == CSTR_EQUAL;
}

bool below(const std::wstring& folder, const std::wstring& path) {
    if (path.size() == folder.size()) return sameName(path, path.size(), folder);
    std::wstring prefix = folder;
    if (prefix.empty() || prefix.back() != L'\\') prefix += L'\\';
    return path.size() > prefix.size() && sameName(path, prefix.size(), prefix);
}

class FileHandle : public PositionedFile {
  public:
    FileHandle(HANDLE handle, std::uint64_t size) : PositionedFile(size), handle_(handle) {}
    ~FileHandle() override { CloseHandle(handle_); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

  private:
    std::size_t readAt(std::uint64_t offset, char* buffer, std::size_t bytes) override {
        std::size_t done = 0;
        while (done < bytes) {
            OVERLAPPED at{};
            const std::uint64_t from = offset + done;
            at.Offset = static_cast<DWORD>(from);
            at.OffsetHigh = static_cast<DWORD>(from >> 32);
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes - done, 1u << 30));
            DWORD got = 0;
            if (!ReadFile(handle_, buffer + done, chunk, &got, &at) || got == 0) break;
            done += got;
        }
        return done;
    }

    HANDLE handle_;
};

class MagazineFolder : public ContentSource {
  public:
    explicit MagazineFolder(std::string root) : root_(std::move(root)) {}

    ContentStatus locate(const std::string& written, std::string& resolved) const override {
        std::wstring absolute;
        resolved = resolveContentPath(written);
        return confine(written, absolute);
    }

    ContentStatus open(const std::string& written, std::uint64_t maxBytes,
                       std::unique_ptr<ContentFile>& file) const override {
        file.reset();
        std::wstring absolute;
        const ContentStatus status = confine(written, absolute);
        if (status != ContentStatus::Found) return status;
        const DWORD attributes = GetFileAttributesW(absolute.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return ContentStatus::NotRegular;
        }
        const HANDLE handle = CreateFileW(absolute.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return ContentStatus::Unreadable;
        LARGE_INTEGER size{};
        if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size)) {
            CloseHandle(handle);
            return ContentStatus::NotRegular;
        }
        if (static_cast<std::uint64_t>(size.QuadPart) > maxBytes) {
            CloseHandle(handle);
            return ContentStatus::TooLarge;
        }
        file.reset(new (std::nothrow) FileHandle(handle, static_cast<std::uint64_t>(size.QuadPart)));
        if (!file) {
            CloseHandle(handle);
            return ContentStatus::Unreadable;
        }
        return ContentStatus::Found;
    }

    ContentStatus list(const std::string& written, std::vector<std::string>& names) const override {
        names.clear();
        std::wstring absolute;
        const ContentStatus status = confine(written, absolute);
        if (status != ContentStatus::Found) return status;
        const DWORD attributes = GetFileAttributesW(absolute.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return ContentStatus::Unreadable;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return ContentStatus::NotRegular;
        WIN32_FIND_DATAW entry{};
        const HANDLE search = FindFirstFileW((absolute + L"\\*").c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE) return ContentStatus::Found;
        DWORD error = 0;
        const std::wstring magazine = finalPath(widen(root_), error);
        do {
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
            const std::wstring path = absolute + L"\\" + entry.cFileName;
            // A link must lead to a file inside the magazine; anything else is left out.
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
                const std::wstring target = finalPath(path, error);
                const DWORD kind =
                    target.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(target.c_str());
                if (target.empty() || !below(magazine, target) || kind == INVALID_FILE_ATTRIBUTES ||
                    (kind & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                    continue;
                }
            }
            names.push_back(narrow(entry.cFileName));
        } while (FindNextFileW(search, &entry));
        FindClose(search);
        std::sort(names.begin(), names.end());
        return ContentStatus::Found;
    }

    ContentStatus systemPath(const std::string& written, std::string& absolute) const override {
        std::wstring wide;
        const ContentStatus status = confine(written, wide);
        if (status != ContentStatus::Found) return status;
        DWORD error = 0;
        // The magazine folder itself is no file inside it.
        if (below(wide, finalPath(widen(root_), error))) return ContentStatus::Outside;
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return ContentStatus::NotFound;
        absolute = narrow(wide);
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ? ContentStatus::Found
                                                            : ContentStatus::NotRegular;
    }

  private:
    // The final path of what `written` names, when it is inside the magazine folder.
    ContentStatus confine(const std::string& written, std::wstring& absolute) const {
        if (written.empty()) return ContentStatus::NotFound;
        DWORD error = 0;
        absolute = finalPath(widen(resolveContentPath(written)), error);
        if (absolute.empty()) {
            // Nothing there (a dangling link included): not found, wherever it would have led.
            return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                           error == ERROR_INVALID_NAME
                       ? ContentStatus::NotFound
                       : ContentStatus::Unreadable;
        }
        // "/" is the whole file system, as on Linux: every drive.
        if (root_ == "/") return ContentStatus::Found;
        const std::wstring magazine = finalPath(widen(root_), error);
        if (magazine.empty() || !below(magazine, absolute)) return ContentStatus::Outside;
        return ContentStatus::Found;
    }

    std::string root_;
};

}  // namespace

std::unique_ptr<ContentSource> folderContentSource(const std::string& root) {
    return std::make_unique<MagazineFolder>(root);
}

}  // namespace quintora
