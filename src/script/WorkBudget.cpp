// The work budget of one outermost command line.
#include "script/WorkBudget.h"

#include <chrono>
#include <cstdio>
#include <set>

namespace quintora {

namespace {

// Enough of a line to recognise it in the message.
constexpr std::size_t kQuotedLength = 60;
// A document has few lines that overrun; past this many distinct ones nothing more is said.
constexpr std::size_t kMaxReportedLines = 64;

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

WorkClock workClock = &steadySeconds;

double secondsNow() {
    return workClock();
}

std::string quoted(const std::string& text) {
    return text.size() > kQuotedLength ? text.substr(0, kQuotedLength) + "..." : text;
}

}  // namespace

void setWorkClock(WorkClock clock) {
    workClock = clock != nullptr ? clock : &steadySeconds;
}

void WorkBudget::begin(const std::string& line, bool reader) {
    // Only the start is ever quoted; a line can be megabytes long.
    line_.assign(line, 0, kQuotedLength + 1);
    commands_ = 0;
    textLeft_ = kMaxExpandedText;
    lineStart_ = secondsNow();
    if (lineStart_ - windowStart_ >= 1.0) {
        windowStart_ = lineStart_;
        windowBusy_ = 0;
        windowCommands_ = 0;
        reportedInWindow_ = false;
    }
    reader_ = reader;
    outOfTime_ = !reader_ && windowCommands_ >= kTimeShareAfterCommands && windowBusy_ > kMaxBusyPerSecond;
}

void WorkBudget::end() {
    windowBusy_ += secondsNow() - lineStart_;
}

bool WorkBudget::spendCommand() {
    if (outOfTime_ || ++commands_ > kMaxCommands) return false;
    ++windowCommands_;
    // The clock is read now and then only, counting the commands of all lines: a command costs about as
    // much as reading it, and a line may be short.
    if (++sinceClock_ % 1024 != 0) return true;
    if (reader_) {
        // What other lines spent never cuts the reader's line, but one that floods by itself is a flood.
        if (commands_ >= kTimeShareAfterCommands) outOfTime_ = secondsNow() - lineStart_ > kMaxBusyPerSecond;
    } else if (windowCommands_ >= kTimeShareAfterCommands) {
        outOfTime_ = windowBusy_ + (secondsNow() - lineStart_) > kMaxBusyPerSecond;
    }
    return !outOfTime_;
}

void WorkBudget::resetWindow() {
    windowStart_ = secondsNow();
    windowBusy_ = 0;
    windowCommands_ = 0;
    outOfTime_ = false;
    reportedInWindow_ = false;
}

bool WorkBudget::spendText(std::size_t bytes) {
    if (bytes > textLeft_) return false;
    textLeft_ -= bytes;
    return true;
}

void WorkBudget::reportExhausted(const std::string& where) {
    // A timer that overruns on every tick must not fill the terminal, nor spend its time on saying so:
    // one line a second at the most, and each line's text once.
    if (reportedInWindow_) return;
    reportedInWindow_ = true;
    static std::set<std::string> reported;
    const std::string key = quoted(line_);
    if (reported.size() >= kMaxReportedLines || !reported.insert(key).second) return;
    std::fprintf(
        stderr,
        "Command line stopped at \"%s\": more than %llu commands, %zu MB of macro text or a quarter of a "
        "second; the rest of \"%s\" is dropped\n",
        quoted(where).c_str(), static_cast<unsigned long long>(kMaxCommands), kMaxExpandedText >> 20,
        key.c_str());
}

}  // namespace quintora
