// The owning list of timers, its per-frame advance and its shutdown. Commands run by a timer may create,
// restart and kill timers, this one included, while the list is being walked; the list keeps its walk
// and every Timer it hands out valid through that. Main thread only.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "timers/Timer.h"

namespace quintora {

// The most ticks one timer makes in one advance; the rest follow in the next frames. A period of zero
// or less would otherwise run a whole run of any length within one frame.
inline constexpr int kMaxTicksPerAdvance = 10000;
// The most ticks, and tick-command bytes, all timers together make in one advance; the rest follow in
// the next frames as above. A document may start any number of timers, and ticks whose lines the command
// budget drops still cost their copying: a thousand timers would otherwise stall every frame.
inline constexpr int kMaxAllTicksPerAdvance = 50000;
inline constexpr std::size_t kMaxTickTextPerAdvance = std::size_t{16} << 20;

class TimerList {
  public:
    TimerList() = default;
    ~TimerList();
    TimerList(const TimerList&) = delete;
    TimerList& operator=(const TimerList&) = delete;

    // The first timer named exactly `name`, or null.
    Timer* find(const std::string& name) const;

    // Appends a new live timer that has not started; a timer appended during an advance is advanced in
    // the same pass.
    Timer& create(const std::string& name, double period, std::int32_t limit, const std::string& tickCommand);

    // Ends the current run and starts a new one: runs the end command, sets counter 0 and elapsed to
    // kRunStart, runs the init command. Ignored while the timer's own init or end command runs, which
    // would otherwise restart it from inside itself without end.
    void restart(Timer& timer);

    // Takes the timer out of the list, runs its end command, then destroys it (later, if one of its
    // commands is still running).
    void kill(Timer& timer);

    // Advances every timer by `dt` seconds, front to back: the init command of a run not yet advanced,
    // then as many ticks as the gathered time allows, then the end command after the last tick of a run.
    void advance(double dt);

    // Kills every timer, front to back. Timers that those end commands create are destroyed without
    // running their own end commands, so that the shutdown always ends.
    void shutdown();

    // Destroys every timer without running any command (a document reload).
    void discardAll();

    bool empty() const { return timers_.empty(); }
    std::size_t size() const { return timers_.size(); }
    // The timers in list order.
    std::vector<const Timer*> timers() const;

  private:
    using Slot = std::list<std::unique_ptr<Timer>>::iterator;

    // Runs one of the timer's commands; false when the timer was taken out of the list meanwhile, after
    // which the caller must not touch it again.
    bool runCommand(Timer& timer, std::string text, bool initOrEnd);
    void step(Timer& timer, double dt);
    // Takes the timer out of the list into retired_, from where destroyIfIdle destroys it once none of its
    // commands runs any more.
    void retire(Timer& timer);
    void destroyIfIdle(Timer& timer);

    std::list<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Timer>> retired_;
    bool advancing_ = false;
    int ticksThisAdvance_ = 0;
    std::size_t tickTextThisAdvance_ = 0;
    Slot nextInAdvance_;
};

// The process's timer list.
TimerList& timerList();

}  // namespace quintora
