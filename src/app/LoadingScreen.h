// The loading phase between the launcher and the first page: window events are handled as they come,
// while the loading screen is drawn at most once per display refresh, so that loading runs at the speed
// of the loader and not of the display. A close or quit request during loading ends the run at once.
#pragma once

#include <cstdint>
#include <functional>

#include "app/AppState.h"
#include "platform/Clock.h"
#include "platform/EventSource.h"

namespace quintora {

class LoadingScreen {
  public:
    // `draw` paints the screen with the bar at a progress of 0-65535; `endRun` is called when a close or
    // quit request arrives and is not expected to return. `refreshMs` is the display's refresh period.
    // Everything referenced must outlive the screen.
    LoadingScreen(AppState& app, Clock& clock, EventSource& events, std::function<void(int)> draw,
                  std::function<void()> endRun, std::uint32_t refreshMs);

    // Once per millisecond of the clock at most: handles every waiting event through the run branch (the
    // scene is still empty, so keys reach nothing), then draws when this is the first call or a refresh
    // period has passed since the last drawing.
    void pump();
    // Moves the bar, kept within 0-65535.
    void advance(int step);
    // Draws the final state, however recently the screen was drawn.
    void finish();

    int progress() const { return progress_; }
    int framesDrawn() const { return framesDrawn_; }

  private:
    void drawNow();

    AppState& app_;
    Clock& clock_;
    EventSource& events_;
    std::function<void(int)> draw_;
    std::function<void()> endRun_;
    std::uint32_t refreshMs_;
    bool pumped_ = false;
    std::uint32_t lastPumped_ = 0;
    std::uint32_t lastDrawn_ = 0;
    int framesDrawn_ = 0;
    int progress_ = 0;
};

// The refresh period in whole milliseconds, rounded up so that drawing once per period never exceeds
// the refresh rate; 60 Hz where the rate is unknown (0 or less).
std::uint32_t refreshPeriodMs(int refreshHz);

}  // namespace quintora
