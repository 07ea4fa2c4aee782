// The file watcher's notifications on Linux: one inotify watch per folder, read without blocking.
#include <sys/inotify.h>
#include <unistd.h>

#include "platform/FileWatcher.h"

namespace quintora {

namespace {

// A file counts as changed once its writer closed it (or it was renamed into place, as many editors
// save): a reload never reads a half-written picture. New times or modes (touch) count too. Reading files
// raises none of these, so a reload does not set off another.
constexpr std::uint32_t kEvents = IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                  IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

bool FileWatcher::openNotifications() {
    notifications_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    return notifications_ >= 0;
}

void FileWatcher::closeNotifications() {
    if (notifications_ >= 0) ::close(notifications_);
    notifications_ = -1;
    watches_.clear();
}

bool FileWatcher::addNotification(const std::string& folder) {
    const int wd = ::inotify_add_watch(notifications_, folder.c_str(), kEvents);
    if (wd < 0) return false;
    watches_[wd] = folder;
    return true;
}

bool FileWatcher::drainNotifications() {
    alignas(inotify_event) char buffer[8192];
    bool any = false;
    for (;;) {
        const ssize_t got = ::read(notifications_, buffer, sizeof buffer);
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

}  // namespace quintora
