// The file watcher over inotify, with the poll fallback.
#include "platform/FileWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace quintora {

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kPollPeriodMs = 500;
// A file counts as changed once its writer closed it (or it was renamed into place, as many editors
// save): a reload never reads a half-written picture. New times or modes (touch) count too. Reading files
// raises none of these, so a reload does not set off another.
constexpr std::uint32_t kEvents = IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                  IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

// Editors keep swap files and backups beside the file being edited (".name.swp", "name~") and write
// them while the author types: changes to those are not the magazine's.
bool scratchFile(const std::string& name) {
    return !name.empty() && (name.front() == '.' || name.back() == '~');
}

std::string fileStamp(const fs::directory_entry& entry) {
    std::error_code ec;
    const auto size = entry.is_regular_file(ec) ? entry.file_size(ec) : 0;
    const auto time = entry.last_write_time(ec).time_since_epoch().count();
    return std::to_string(size) + ":" + std::to_string(time);
}

}  // namespace

FileWatcher::~FileWatcher() {
    if (inotify_ >= 0) ::close(inotify_);
}

bool FileWatcher::watch(const std::string& folder, Mode mode) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return false;
    folder_ = folder;
    if (mode == Mode::Notify) inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ >= 0) {
        addFolders(folder);
        if (!watches_.empty()) return true;
        ::close(inotify_);
        inotify_ = -1;
    }
    snapshot_ = snapshot();
    return true;
}

void FileWatcher::addFolders(const std::string& folder) {
    std::error_code ec;
    auto add = [this](const std::string& path) {
        if (watches_.size() >= kMaxFolders) return;
        const int wd = ::inotify_add_watch(inotify_, path.c_str(), kEvents);
        if (wd >= 0) watches_[wd] = path;
    };
    add(folder);
    for (auto it =
             fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec)) add(it->path().string());
    }
}

bool FileWatcher::drainNotifications() {
    alignas(inotify_event) char buffer[8192];
    bool any = false;
    for (;;) {
        const ssize_t got = ::read(inotify_, buffer, sizeof buffer);
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_IGNORED) {
                watches_.erase(event->wd);
                continue;
            }
            const std::string name = event->len > 0 ? std::string(event->name) : std::string();
            if (scratchFile(name)) continue;
            any = true;
            // A folder made after the start (a new music subfolder, a folder moved in) is watched too.
            const auto parent = watches_.find(event->wd);
            if ((event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO)) && !name.empty() &&
                parent != watches_.end())
                addFolders(parent->second + "/" + name);
        }
    }
    return any;
}

std::map<std::string, std::string> FileWatcher::snapshot() const {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (auto it =
             fs::recursive_directory_iterator(folder_, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!scratchFile(it->path().filename().string())) files[it->path().string()] = fileStamp(*it);
    }
    return files;
}

bool FileWatcher::changed(std::uint32_t nowMs) {
    if (folder_.empty()) return false;
    if (inotify_ >= 0) return drainNotifications();
    if (polled_ && nowMs - lastPoll_ < kPollPeriodMs) return false;
    polled_ = true;
    lastPoll_ = nowMs;
    std::map<std::string, std::string> now = snapshot();
    const bool differs = now != snapshot_;
    snapshot_ = std::move(now);
    return differs;
}

}  // namespace quintora
