// Notices that files below a folder changed: the system's notifications where it has them (inotify on
// Linux, FileWatcherInotify.cpp, where every subfolder gets a watch of its own); otherwise a poll of the
// files' sizes and times at most twice a second. The watch mode of the player reloads the magazine when
// it reports a change. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace quintora {

class FileWatcher {
  public:
    FileWatcher() = default;
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    enum class Mode {
        Notify,  // notifications where the system has them, else the poll
        Poll,    // the poll only (tests of the fallback)
    };

    // Starts watching `folder` and every folder below it (at most kMaxFolders). False when the folder
    // cannot be read; the watcher then reports nothing.
    bool watch(const std::string& folder, Mode mode = Mode::Notify);

    // True when a file below the folder was written, created, removed or renamed since the previous call.
    // Editors' swap and backup files (names that start with "." or end in "~") do not count.
    // `nowMs` is a millisecond clock reading; the poll fallback looks at the files only every 500 ms of it.
    // Never blocks.
    bool changed(std::uint32_t nowMs);

    // Whether notifications are used (false: the poll fallback).
    bool notifying() const { return notifications_ >= 0; }

    static constexpr std::size_t kMaxFolders = 1024;

  private:
    void addFolders(const std::string& folder);
    std::map<std::string, std::string> snapshot() const;
    // Editors' swap files and backups, which are not the magazine's.
    static bool scratchFile(const std::string& name);

    // The notification side, one file per system: a system without notifications opens none (false)
    // and the poll takes over.
    bool openNotifications();
    void closeNotifications();
    bool addNotification(const std::string& folder);  // one folder, without its subfolders
    bool drainNotifications();                        // true when something below the folder changed

    std::string folder_;
    int notifications_ = -1;
    std::map<int, std::string> watches_;           // watch descriptor -> folder
    std::map<std::string, std::string> snapshot_;  // poll fallback: path -> size and time
    std::uint32_t lastPoll_ = 0;
    bool polled_ = false;
};

}  // namespace quintora
