// The desktop opener. The program is started through a short-lived intermediate child, so that it is
// re-parented and reaped by the system and no zombie stays with us; a close-on-exec pipe tells us whether
// the exec itself succeeded. Between fork and exec only async-signal-safe calls are made, since the
// player has other threads (audio) whose locks a child could inherit held.
//
// A magazine is content from someone else, so what it may open is bounded: only regular files inside the
// magazine folder (the working directory) once links and ".." are resolved, handed over by absolute path,
// only an opener found on absolute PATH entries (an empty or relative entry would find one the magazine
// ships), none of our descriptors handed on, and no more than a burst of starts and then a few a second.
#include "platform/Opener.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>

extern char** environ;

namespace quintora {

namespace {

constexpr const char* kDefaultOpener = "xdg-open";
// Descriptors up to this number are marked close-on-exec one by one where close_range is missing.
constexpr int kDescriptorSweep = 65536;

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The opener's path, looked up in PATH now: execvp would search after the fork, where its allocations
// are not safe.
std::optional<std::string> findProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) {
        if (isExecutableFile(program)) return program;
        return std::nullopt;
    }
    const char* searchPath = std::getenv("PATH");
    const std::string folders = searchPath != nullptr ? searchPath : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        start = end + 1;
        if (folder.empty() || folder[0] != '/') continue;
        const std::string candidate = folder + "/" + program;
        if (isExecutableFile(candidate)) return candidate;
    }
    return std::nullopt;
}

// Async-signal-safe: marks every descriptor from 3 up close-on-exec, so the opener gets only the standard
// three. The status pipe stays open until the exec, as it must.
void closeOnExecAll(int highest) {
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
    for (int fd = 3; fd < highest; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

int descriptorLimit() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kDescriptorSweep;
    return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, kDescriptorSweep));
}

ssize_t readFully(int fd, void* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, static_cast<char*>(buffer) + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

}  // namespace

bool openWithDesktop(const std::string& path) {
    // The opener gets the file's absolute path, never the document's text: it starts with "/", so it
    // can read neither as an option nor as a URL, whatever folders the magazine holds.
    std::string target;
    if (!admitOpenRequest(path, target) || target[0] != '/') return false;

    const char* chosen = std::getenv("QUINTORA_OPENER");
    const std::optional<std::string> program =
        findProgram(chosen != nullptr && *chosen != '\0' ? chosen : kDefaultOpener);
    if (!program) return false;
    const int highestDescriptor = descriptorLimit();

    char* const argv[] = {const_cast<char*>(program->c_str()), const_cast<char*>(target.c_str()), nullptr};
    int status[2];
    if (::pipe2(status, O_CLOEXEC) != 0) return false;

    const pid_t child = ::fork();
    if (child < 0) {
        ::close(status[0]);
        ::close(status[1]);
        return false;
    }
    if (child == 0) {
        ::close(status[0]);
        const pid_t opener = ::fork();
        if (opener == 0) {
            closeOnExecAll(highestDescriptor);
            ::execve(argv[0], argv, environ);
            const int error = errno;
            [[maybe_unused]] const ssize_t written = ::write(status[1], &error, sizeof error);
            ::_exit(127);
        }
        ::_exit(opener < 0 ? 1 : 0);
    }

    ::close(status[1]);
    int childStatus = 0;
    while (::waitpid(child, &childStatus, 0) < 0 && errno == EINTR) {
    }
    int execError = 0;
    const bool execFailed = readFully(status[0], &execError, sizeof execError) == sizeof execError;
    ::close(status[0]);
    return WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0 && !execFailed;
}

}  // namespace quintora
