// The file watcher on Windows: no notifications are opened, so the watcher always polls the files' sizes
// and times (FileWatcher.cpp), which sees every change a reader's editor makes there too.
#include "platform/FileWatcher.h"

namespace quintora {

bool FileWatcher::openNotifications() {
    return false;
}

void FileWatcher::closeNotifications() {
    notifications_ = -1;
    watches_.clear();
}

bool FileWatcher::addNotification(const std::string&) {
    return false;
}

bool FileWatcher::drainNotifications() {
    return false;
}

}  // namespace quintora
