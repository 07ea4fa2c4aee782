// The file watcher's folders and its poll; the notifications come from the system's own file.
#include "platform/FileWatcher.h"

#include <filesystem>
#include <system_error>

namespace quintora {

namespace {

namespace fs = std::filesystem;

// Watches a folder tree in one of two ways, chosen in watch(): a notification for each folder, or
// a comparison of snapshots that map each path to its size and time. changed() follows whichever
// was chosen, so watch() must come first; until it succeeds, nothing is reported.
constexpr std::uint32_t kPollPeriodMs = 500;

// Joins size and time, so a change in either gives a different text. Anything but a regular file
// counts as size 0.
std::string fileStamp(const fs::directory_entry& entry) {
    std::error_code ec;
    const auto size = entry.is_regular_file(ec) ? entry.file_size(ec) : 0;
    const auto time = entry.last_write_time(ec).time_since_epoch().count();
    return std::to_string(size) + ":" + std::to_string(time);
}

}  // namespace

FileWatcher::~FileWatcher() {
    closeNotifications();
}

bool FileWatcher::scratchFile(const std::string& name) {
    // Editors keep swap files and backups beside the file being edited (".name.swp", "name~") and write
    // them while the author types.
    return !name.empty() && (name.front() == '.' || name.back() == '~');
}

bool FileWatcher::watch(const std::string& folder, Mode mode) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return false;
    folder_ = folder;
    if (mode == Mode::Notify && openNotifications()) {
        addFolders(folder);
        if (!watches_.empty()) return true;
        closeNotifications();
    }
    // The state to compare with, taken now so that files already there do not count as changes at
    // the first poll.
    snapshot_ = snapshot();
    return true;
}

void FileWatcher::addFolders(const std::string& folder) {
    std::error_code ec;
    auto add = [this](const std::string& path) {
        if (watches_.size() < kMaxFolders) addNotification(path);
    };
    // The iterator below yields only what is inside the folder, so the folder itself is added
    // first.
    add(folder);
    for (auto it =
             fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec)) add(it->path().string());
    }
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
    if (notifications_ >= 0) return drainNotifications();
    // The unsigned difference stays right when the clock wraps: from 4294967196 to 100 it is 200,
    // still under 500. polled_ lets the first call through whatever the clock reads.
    if (polled_ && nowMs - lastPoll_ < kPollPeriodMs) return false;
    polled_ = true;
    lastPoll_ = nowMs;
    std::map<std::string, std::string> now = snapshot();
    const bool differs = now != snapshot_;
    // The new snapshot becomes the base, so each change is reported once.
    snapshot_ = std::move(now);
    return differs;
}

}  // namespace quintora
