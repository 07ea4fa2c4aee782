// The page's millisecond clock, and a sleep that does not block: it only records until when the frame
// loop would sleep, and the page's frame callbacks skip their iteration until then.
#pragma once

#include "platform/Clock.h"

namespace quintora {

class BrowserClock : public Clock {
  public:
    // Milliseconds since the page started (performance.now), wrapping like the desktop clock.
    std::uint32_t now() override;
    void sleep(std::uint32_t milliseconds) override;
    // True while the last sleep has not run out.
    bool asleep();

  private:
    bool sleeping_ = false;
    std::uint32_t wakeAt_ = 0;
};

}  // namespace quintora
