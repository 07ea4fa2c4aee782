// The desktop opener. The program is started through a short-lived intermediate child, so that it is
// re-parented and reaped by the system and no zombie stays with us; a close-on-exec pipe tells us whether
// the exec itself succeeded. Between fork and exec only async-signal-safe calls are made, since the
// player has other threads (audio) whose locks a child could inherit held.
#include "platform/Opener.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/ContentPath.h"

extern char** environ;

namespace quintora {

namespace {

constexpr const char* kDefaultOpener = "xdg-open";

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
        const std::string folder = end == start ? "." : folders.substr(start, end - start);
        const std::string candidate = folder + "/" + program;
        if (isExecutableFile(candidate)) return candidate;
        start = end + 1;
    }
    return std::nullopt;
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
    std::string target = resolveContentPath(path);
    struct stat info {};
    if (target.empty() || ::stat(target.c_str(), &info) != 0) return false;
    // A relative name that starts with "-" would be read as an option by the opener.
    if (target[0] == '-') target = "./" + target;

    const char* chosen = std::getenv("QUINTORA_OPENER");
    const std::optional<std::string> program =
        findProgram(chosen != nullptr && *chosen != '\0' ? chosen : kDefaultOpener);
    if (!program) return false;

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
