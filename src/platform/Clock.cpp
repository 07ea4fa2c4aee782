// The real clock over SDL's tick counter.
#include "platform/Clock.h"

#include <SDL.h>

namespace quintora {

namespace {

class SdlClock : public Clock {
  public:
    std::uint32_t now() override { return static_cast<std::uint32_t>(SDL_GetTicks64()); }
    void sleep(std::uint32_t milliseconds) override { SDL_Delay(milliseconds); }
};

}  // namespace

Clock& systemClock() {
    static SdlClock clock;
    return clock;
}

}  // namespace quintora
