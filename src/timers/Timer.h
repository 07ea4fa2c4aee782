// One named timer: a tick command run every `period` seconds, `limit` + 1 times per run, with an init
// command at the start of a run and an end command after its last tick. Owned by the TimerList.
#pragma once

#include <cstdint>
#include <string>

namespace quintora {

// The `elapsed` of a run that has not been advanced yet; the first advance sees it below zero and runs
// the init command.
inline constexpr double kRunStart = -0.0001;

struct Timer {
    std::string name;        // unique in the list, compared exactly
    double period = 0;       // seconds between ticks; zero or less ticks as fast as the advance allows
    std::int32_t limit = 0;  // a run ticks while counter <= limit: limit + 1 ticks, none when negative
    std::string tickCommand;
    std::string endCommand;
    std::string initCommand;
    // Ticks done in the current run. Wider than `limit` so that a run with the largest limit can still
    // count past it and end.
    std::int64_t counter = 0;
    double elapsed = kRunStart;  // seconds gathered towards the next tick

    // Bookkeeping of the list: how many of this timer's commands are running right now, how many of those
    // are its init or end command, and whether it has been taken out of the list meanwhile.
    int commandsRunning = 0;
    int initOrEndRunning = 0;
    bool retired = false;

    bool dormant() const { return counter > limit; }
};

}  // namespace quintora
