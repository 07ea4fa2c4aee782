// The magazine folder as a ContentSource. A name is resolved by the content path rules, then by the
// system (realpath) to a path without links or ".." that must lie below the working directory. The file
// is opened by that path without following a last link, non-blocking (so a FIFO cannot hold the open),
// and its type checked on the descriptor before anything is read.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <utility>

#include "platform/ContentPath.h"
#include "platform/ContentSource.h"

namespace quintora {

namespace {

std::string realPath(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return std::string();
    std::string result(resolved);
    std::free(resolved);
    return result;
}

bool below(const std::string& folder, const std::string& path) {
    if (folder == "/") return true;
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              path[folder.size()] == '/');
}

class FileDescriptor : public PositionedFile {
  public:
    FileDescriptor(int fd, std::uint64_t size) : PositionedFile(size), fd_(fd) {}
    ~FileDescriptor() override { ::close(fd_); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

  private:
    std::size_t readAt(std::uint64_t offset, char* buffer, std::size_t bytes) override {
        std::size_t done = 0;
        while (done < bytes) {
            const ssize_t got = ::pread(fd_, buffer + done, bytes - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

    int fd_;
};

class MagazineFolder : public ContentSource {
  public:
    explicit MagazineFolder(std::string root) : root_(std::move(root)) {}

    ContentStatus locate(const std::string& written, std::string& resolved) const override {
        std::string absolute;
        resolved = resolveContentPath(written);
        return confine(written, absolute);
    }

    ContentStatus open(const std::string& written, std::uint64_t maxBytes,
                       std::unique_ptr<ContentFile>& file) const override {
        file.reset();
        std::string absolute;
        const ContentStatus status = confine(written, absolute);
        if (status != ContentStatus::Found) return status;
        const int fd = ::open(absolute.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return errno == ELOOP ? ContentStatus::Outside : ContentStatus::Unreadable;
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            return ContentStatus::NotRegular;
        }
        if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
            ::close(fd);
            return ContentStatus::TooLarge;
        }
        file.reset(new (std::nothrow) FileDescriptor(fd, static_cast<std::uint64_t>(info.st_size)));
        if (!file) {
            ::close(fd);
            return ContentStatus::Unreadable;
        }
        return ContentStatus::Found;
    }

    ContentStatus list(const std::string& written, std::vector<std::string>& names) const override {
        names.clear();
        std::string absolute;
        const ContentStatus status = confine(written, absolute);
        if (status != ContentStatus::Found) return status;
        const int fd = ::open(absolute.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return errno == ENOTDIR ? ContentStatus::NotRegular : ContentStatus::Unreadable;
        DIR* folder = ::fdopendir(fd);
        if (folder == nullptr) {
            ::close(fd);
            return ContentStatus::Unreadable;
        }
        const std::string magazine = realPath(root_);
        while (const dirent* entry = ::readdir(folder)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            // The type of what the entry leads to, links followed, without opening it.
            struct stat info {};
            if (::fstatat(::dirfd(folder), entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode)) continue;
            // Some file systems leave the entry's type unknown; it may be a link as well.
            const bool mayBeLink = entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
            if (mayBeLink && !below(magazine, realPath(absolute + "/" + name))) continue;
            names.push_back(name);
        }
        ::closedir(folder);
        std::sort(names.begin(), names.end());
        return ContentStatus::Found;
    }

    ContentStatus systemPath(const std::string& written, std::string& absolute) const override {
        const ContentStatus status = confine(written, absolute);
        if (status != ContentStatus::Found) return status;
        // The magazine folder itself is no file inside it.
        if (absolute == realPath(root_)) return ContentStatus::Outside;
        struct stat info {};
        if (::stat(absolute.c_str(), &info) != 0) return ContentStatus::NotFound;
        return S_ISREG(info.st_mode) ? ContentStatus::Found : ContentStatus::NotRegular;
    }

  private:
    // The real path of what `written` names, when it is inside the magazine folder.
    ContentStatus confine(const std::string& written, std::string& absolute) const {
        if (written.empty()) return ContentStatus::NotFound;
        const std::string resolved = resolveContentPath(written);
        absolute = realPath(resolved);
        if (absolute.empty()) {
            // Nothing there (a dangling link included): not found, wherever it would have led.
            return errno == ENOENT || errno == ENOTDIR ? ContentStatus::NotFound : ContentStatus::Unreadable;
        }
        const std::string magazine = realPath(root_);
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
