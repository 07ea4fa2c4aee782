// The loading screen's pacing and its handling of window events.
#include "app/LoadingScreen.h"

#include <utility>

#include "app/InputTranslation.h"
#include "scene/SceneState.h"

namespace quintora {

LoadingScreen::LoadingScreen(AppState& app, Clock& clock, EventSource& events, std::function<void(int)> draw,
                             std::function<void()> endRun, std::uint32_t refreshMs)
    : app_(app),
      clock_(clock),
      events_(events),
      draw_(std::move(draw)),
      endRun_(std::move(endRun)),
      refreshMs_(refreshMs) {}

void LoadingScreen::pump() {
    // Asking the window system for its events costs more than the loader spends on an item, so they are
    // fetched at most once per millisecond of the clock: as quick to answer as anyone can tell.
    const std::uint32_t now = clock_.now();
    if (pumped_ && now == lastPumped_) return;
    pumped_ = true;
    lastPumped_ = now;
    InputEvent event;
    while (events_.poll(event)) {
        handleRunEvent(app_, event);
        // Waiting for the rest of a long load before closing would keep a window that looks dead.
        if (sceneState().quitRequested) {
            if (endRun_) endRun_();
            return;
        }
    }
    if (framesDrawn_ == 0 || now - lastDrawn_ >= refreshMs_) drawNow();
}

void LoadingScreen::advance(int step) {
    progress_ += step;
    if (progress_ > 65535) progress_ = 65535;
    if (progress_ < 0) progress_ = 0;
}

void LoadingScreen::finish() {
    drawNow();
}

void LoadingScreen::drawNow() {
    lastDrawn_ = clock_.now();
    ++framesDrawn_;
    if (draw_) draw_(progress_);
}

std::uint32_t refreshPeriodMs(int refreshHz) {
    if (refreshHz <= 0) refreshHz = 60;
    return static_cast<std::uint32_t>((1000 + refreshHz - 1) / refreshHz);
}

}  // namespace quintora
