// The millisecond clock and the sleep that pace the frame loop. The loop takes a Clock so that tests can
// drive it with a clock of their own instead of real time.
#pragma once

#include <cstdint>

namespace quintora {

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds since the platform started, as an unsigned 32-bit value that wraps after about 49 days.
    virtual std::uint32_t now() = 0;
    // Blocks the calling thread for about `milliseconds`.
    virtual void sleep(std::uint32_t milliseconds) = 0;
};

// The real clock (SDL_GetTicks, SDL_Delay). The platform must be started (startPlatform) before use.
Clock& systemClock();

}  // namespace quintora
