// Standard error is pointed at a scratch file and back with dup2; C stdio is flushed on both
// sides so that nothing buffered before or during the capture lands on the wrong side.
#include "platform/StandardErrorCapture.h"

#include <unistd.h>

#include <cstdio>

#include "platform/ScratchFile.h"

namespace quintora {

namespace {

// Library messages are a line or two; a runaway decoder is cut here.
constexpr std::size_t kMaxCapturedBytes = 65536;

}  // namespace

StandardErrorCapture::StandardErrorCapture() {
    std::fflush(stderr);
    file_ = openScratchFile();
    saved_ = file_ < 0 ? -1 : ::dup(STDERR_FILENO);
    if (saved_ < 0 || ::dup2(file_, STDERR_FILENO) < 0) {
        if (saved_ >= 0) ::close(saved_);
        if (file_ >= 0) ::close(file_);
        saved_ = file_ = -1;
    }
}

StandardErrorCapture::~StandardErrorCapture() {
    finish();
}

std::vector<std::string> StandardErrorCapture::finish() {
    if (saved_ < 0) return {};
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
    std::string text;
    char block[1024];
    ::lseek(file_, 0, SEEK_SET);
    for (ssize_t got = 0; text.size() < kMaxCapturedBytes && (got = ::read(file_, block, sizeof block)) > 0;)
        text.append(block, static_cast<std::size_t>(got));
    ::close(file_);
    file_ = -1;
    if (text.size() > kMaxCapturedBytes) text.resize(kMaxCapturedBytes);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

}  // namespace quintora
