// Notices that files below a folder changed: inotify on Linux, where every subfolder gets a watch of its
// own; where notifications cannot be had, a poll of the files' sizes and times at most twice a second.
// The watch mode of the player reloads the magazine when it reports a change. Main thread only.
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
    bool notifying() const { return inotify_ >= 0; }

    static constexpr std::size_t kMaxFolders = 1024;

  private:
    void addFolders(const std::string& folder);
    bool drainNotifications();
    std::map<std::string, std::string> snapshot() const;

    std::string folder_;
    int inotify_ = -1;
    std::map<int, std::string> watches_;           // watch descriptor -> folder
    std::map<std::string, std::string> snapshot_;  // poll fallback: path -> size and time
    std::uint32_t lastPoll_ = 0;
    bool polled_ = false;
};

}  // namespace quintora
