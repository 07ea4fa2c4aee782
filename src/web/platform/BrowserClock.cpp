/*
 * Sleeping only records a wake time, which asleep compares with the clock whenever it is asked.
 */
#include "web/platform/BrowserClock.h"

#include <emscripten/emscripten.h>

namespace quintora {

std::uint32_t BrowserClock::now() {
    // Passing through 64 bits makes the count wrap; a double too large for 32 bits has no defined
    // direct conversion.
    return static_cast<std::uint32_t>(static_cast<unsigned long long>(emscripten_get_now()));
}

void BrowserClock::sleep(std::uint32_t milliseconds) {
    sleeping_ = true;
    wakeAt_ = now() + milliseconds;
}

bool BrowserClock::asleep() {
    // The signed difference survives the wrap: at 0xFFFFFFF0 with a wake time of 5 it is -21,
    // still asleep.
    if (sleeping_ && static_cast<std::int32_t>(now() - wakeAt_) >= 0) sleeping_ = false;
    return sleeping_;
}

}  // namespace quintora
