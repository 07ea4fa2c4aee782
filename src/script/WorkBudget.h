// The work that one outermost command line (one event's handler line, one timer tick) may start: the
// commands it runs, nested lines included, and the text its macro expansions produce. Nesting alone does
// not bound it: thirty macros that each call the next twice make 2^30 calls well inside the nesting
// bound, and placeholders inside argument words can make an expansion grow exponentially.
//
// Lines also share a budget of time: together they may run for a quarter of each second of wall time, once
// they have run a hundred thousand commands in that second. A timer may tick 10,000 times in one frame,
// and each tick spending its own budget would stall the frame for minutes; a time budget holds on a slow
// machine and in a sanitizer build as well. The count keeps it to such floods: a magazine's own lines run
// a few hundred commands a second, and one slow command among them (the first play of a long sound) must
// not cost the lines after it. The reader's own lines (a key, a click, the wheel) are never cut by what
// other lines spent of the time share: it is there to stop floods, and what the reader asks for must
// happen. Their per-line bounds hold as for every line, a reader's line that alone runs a hundred
// thousand commands for more than a quarter of a second is a flood and is cut as one, and their time
// counts toward the second's share of the lines after them.
//
// The time share reads its clock through a seam (setWorkClock), so that tests give it a clock of their own
// and count the same on any machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quintora {

// Seconds on a monotonic clock, for the time share.
using WorkClock = double (*)();

// Makes every WorkBudget read `clock`; null gives back the steady clock of the machine.
void setWorkClock(WorkClock clock);

class WorkBudget {
  public:
    static constexpr std::uint64_t kMaxCommands = 1000000;
    static constexpr std::size_t kMaxExpandedText = std::size_t{16} << 20;
    static constexpr double kMaxBusyPerSecond = 0.25;
    static constexpr std::uint64_t kTimeShareAfterCommands = 100000;

    // A new outermost line starts with the whole budget of its own; end() adds its running time to the
    // current second's. A line of the `reader` runs whatever the other lines spent of the time share.
    void begin(const std::string& line, bool reader);
    void end();
    // Counts one command; false once more than kMaxCommands have run in this line, or once lines have
    // run kTimeShareAfterCommands commands and for more than kMaxBusyPerSecond of the current second
    // (looked at when a line begins and every 1024 commands); for a reader's line, once it alone has.
    bool spendCommand();
    // Starts a fresh second (start-up and tests).
    void resetWindow();
    // The expansion bytes still allowed; spendText takes `bytes` of them, false when they are not there
    // (nothing is taken then).
    std::size_t textLeft() const { return textLeft_; }
    bool spendText(std::size_t bytes);
    // Says on standard error that the rest of the line was dropped at the command `where`: once per
    // outermost line text, and once a second at the most.
    void reportExhausted(const std::string& where);

  private:
    std::string line_;
    std::uint64_t commands_ = 0;
    double lineStart_ = 0;
    double windowStart_ = 0;
    double windowBusy_ = 0;             // seconds lines have run since windowStart_
    std::uint64_t windowCommands_ = 0;  // commands lines have run since windowStart_
    std::uint64_t sinceClock_ = 0;
    bool outOfTime_ = false;
    bool reader_ = false;
    bool reportedInWindow_ = false;
    std::size_t textLeft_ = kMaxExpandedText;
};

}  // namespace quintora
