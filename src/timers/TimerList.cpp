// The timer list: creation, restart, kill, the per-frame advance and the shutdown.
#include "timers/TimerList.h"

#include <algorithm>
#include <utility>

#include "scene/Command.h"

namespace quintora {

TimerList::~TimerList() = default;

Timer* TimerList::find(const std::string& name) const {
    for (const auto& timer : timers_) {
        if (timer->name == name) return timer.get();
    }
    return nullptr;
}

Timer& TimerList::create(const std::string& name, double period, std::int32_t limit,
                         const std::string& tickCommand) {
    auto timer = std::make_unique<Timer>();
    timer->name = name;
    timer->period = period;
    timer->limit = limit;
    timer->tickCommand = tickCommand;
    Timer& created = *timer;
    timers_.push_back(std::move(timer));
    // A walk that has passed the old back would otherwise end before the new timer.
    if (advancing_ && nextInAdvance_ == timers_.end()) nextInAdvance_ = std::prev(timers_.end());
    return created;
}

void TimerList::restart(Timer& timer) {
    if (timer.initOrEndRunning > 0) return;
    if (!runCommand(timer, timer.endCommand, true)) return;
    timer.counter = 0;
    timer.elapsed = kRunStart;
    runCommand(timer, timer.initCommand, true);
}

void TimerList::kill(Timer& timer) {
    retire(timer);
    // The timer is out of the list, so its end command cannot find it; runCommand destroys it afterwards
    // unless an outer command of it is still running.
    runCommand(timer, timer.endCommand, true);
}

void TimerList::advance(double dt) {
    advancing_ = true;
    ticksThisAdvance_ = 0;
    tickTextThisAdvance_ = 0;
    nextInAdvance_ = timers_.begin();
    while (nextInAdvance_ != timers_.end()) {
        Timer& timer = **nextInAdvance_;
        ++nextInAdvance_;
        step(timer, dt);
    }
    advancing_ = false;
}

void TimerList::step(Timer& timer, double dt) {
    if (timer.dormant()) return;
    if (timer.elapsed < 0.0 && !runCommand(timer, timer.initCommand, true)) return;
    timer.elapsed += dt;
    int ticks = 0;
    while (timer.elapsed > timer.period) {
        if (ticks == kMaxTicksPerAdvance || ticksThisAdvance_ >= kMaxAllTicksPerAdvance ||
            tickTextThisAdvance_ >= kMaxTickTextPerAdvance) {
            return;
        }
        ++ticks;
        ++ticksThisAdvance_;
        tickTextThisAdvance_ += timer.tickCommand.size() + 1;
        ++timer.counter;
        timer.elapsed -= timer.period;
        if (!runCommand(timer, timer.tickCommand, false)) return;
        if (timer.dormant()) {
            runCommand(timer, timer.endCommand, true);
            return;
        }
    }
}

void TimerList::shutdown() {
    // Timers that end commands create from here on are destroyed without their own end commands: two
    // timers whose end commands start each other (a looping animation) would otherwise never let the
    // program end.
    for (std::size_t present = timers_.size(); present > 0 && !timers_.empty(); --present) {
        kill(*timers_.front());
    }
    discardAll();
}

void TimerList::discardAll() {
    while (!timers_.empty()) {
        Timer& timer = *timers_.front();
        retire(timer);
        destroyIfIdle(timer);
    }
}

std::vector<const Timer*> TimerList::timers() const {
    std::vector<const Timer*> result;
    result.reserve(timers_.size());
    for (const auto& timer : timers_) result.push_back(timer.get());
    return result;
}

bool TimerList::runCommand(Timer& timer, std::string text, bool initOrEnd) {
    if (!text.empty()) {
        ++timer.commandsRunning;
        if (initOrEnd) ++timer.initOrEndRunning;
        runUnattached(text);
        if (initOrEnd) --timer.initOrEndRunning;
        --timer.commandsRunning;
    }
    if (!timer.retired) return true;
    destroyIfIdle(timer);
    return false;
}

void TimerList::retire(Timer& timer) {
    const auto slot = std::find_if(timers_.begin(), timers_.end(),
                                   [&timer](const std::unique_ptr<Timer>& t) { return t.get() == &timer; });
    if (slot == timers_.end()) return;
    if (advancing_ && nextInAdvance_ == slot) ++nextInAdvance_;
    timer.retired = true;
    retired_.push_back(std::move(*slot));
    timers_.erase(slot);
}

void TimerList::destroyIfIdle(Timer& timer) {
    if (timer.commandsRunning > 0) return;
    std::erase_if(retired_, [&timer](const std::unique_ptr<Timer>& t) { return t.get() == &timer; });
}

TimerList& timerList() {
    static TimerList list;
    return list;
}

}  // namespace quintora
