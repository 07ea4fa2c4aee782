// SetTimer, ResetTimer, SetTimerInit, SetTimerEnd and KillTimer.
#include "timers/TimerCommands.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "timers/TimerList.h"

namespace quintora {

// Cuts the first word off `text` and returns it, so repeated calls read successive arguments. "a
// b" gives "a" and leaves "b", but a leading space gives an empty word and only that space goes: "
// a" leaves "a".
std::string takeTimerWord(std::string& text) {
    const std::size_t space = text.find(' ');
    std::string word = text.substr(0, space);
    if (space == std::string::npos) {
        text.clear();
    } else if (space == 0) {
        text.erase(0, 1);
    } else {
        const std::size_t rest = text.find_first_not_of(' ', space);
        text.erase(0, rest == std::string::npos ? text.size() : rest);
    }
    return word;
}

namespace {

// A word that doesn't start with a number gives 0, a period that ticks as fast as the advance
// allows.
double toPeriod(const std::string& word) {
    return std::strtod(word.c_str(), nullptr);
}

// The C library's integer reading, kept within 32 bits (documents have no business overflowing it).
std::int32_t toLimit(const std::string& word) {
    // strtoll saturates instead of wrapping, so the clamp holds for digits of any length:
    // "3000000000" becomes 2147483647.
    const long long value = std::strtoll(word.c_str(), nullptr, 10);
    return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

namespace commands {

bool SetTimer(std::string args, Vec3, Item*) {
    // Each call shortens `args`, so the order of these three statements is the argument order and
    // the remainder is the tick command: "T 0.5 3 A|B" gives period 0.5, limit 3 (four ticks) and
    // "A;B".
    const std::string name = takeTimerWord(args);
    const double period = toPeriod(takeTimerWord(args));
    const std::int32_t limit = toLimit(takeTimerWord(args));
    // Several commands per tick are written with "|" so that the SetTimer line itself is not cut there.
    std::replace(args.begin(), args.end(), '|', ';');

    TimerList& list = timerList();
    if (Timer* timer = list.find(name)) {
        // Init and end commands set earlier are not touched here.
        timer->period = period;
        timer->limit = limit;
        timer->tickCommand = args;
        list.restart(*timer);
    } else {
        list.create(name, period, limit, args);
    }
    return true;
}

bool ResetTimer(std::string args, Vec3, Item*) {
    // The whole text is the name, so a trailing space makes the lookup miss.
    Timer* timer = timerList().find(args);
    if (timer == nullptr) return false;
    timerList().restart(*timer);
    return true;
}

bool SetTimerInit(std::string args, Vec3, Item*) {
    Timer* timer = timerList().find(takeTimerWord(args));
    if (timer == nullptr) return false;
    // Only the text after the name is left by now; "|" is stored as written, and an empty rest
    // clears the command.
    timer->initCommand = args;
    return true;
}

bool SetTimerEnd(std::string args, Vec3, Item*) {
    Timer* timer = timerList().find(takeTimerWord(args));
    if (timer == nullptr) return false;
    timer->endCommand = args;
    return true;
}

bool KillTimer(std::string args, Vec3, Item*) {
    Timer* timer = timerList().find(args);
    if (timer == nullptr) return false;
    timerList().kill(*timer);
    return true;
}

}  // namespace commands

}  // namespace quintora
