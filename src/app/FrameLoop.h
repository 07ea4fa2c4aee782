// The frame loop: one iteration per step(), paced by a Clock, fed by an EventSource, drawing only when a
// redraw was asked for or the dash pattern changed while a dashed outline is on screen. While the window
// is hidden or minimised those frames still walk the scene and test the hover, without drawing pixels.
// Tests step it with a clock and events of their own.
#pragma once

#include <cstdint>
#include <string>

#include "app/AppState.h"
#include "platform/Clock.h"
#include "platform/EventSource.h"

namespace quintora {

// The dashed-outline pattern for clock reading `t` (ms): rotl(0x0F0F0F0F, ((t * 7) >> 12) & 31) |
// rotl(0x000FFFFF, (t >> 7) & 31). It changes every 128 ms and, on its other part, about every 585 ms.
std::uint32_t dashPattern(std::uint32_t t);

// What one iteration did, for the caller's curiosity and for tests.
struct FrameReport {
    std::int32_t frameTime = 0;  // ms since the previous reading, with 32-bit wrap-around
    std::uint32_t sleptMs = 0;   // the sleep asked of the clock (0: none)
    double timerStep = 0;        // seconds given to the timers
    bool walked = false;         // a frame was due: drawn when shown, walked without pixels when hidden
    bool drawn = false;          // the frame was drawn (whether or not the device let it show)
};

// What a mode of the player adds to every iteration (the watch mode): a look after the window events,
// and a layer drawn over the scene, below the cursor, in drawn frames.
class FrameHook {
  public:
    virtual ~FrameHook() = default;
    // `now` is the iteration's clock reading. May reload the document and ask for a redraw.
    virtual void afterEvents(std::uint32_t now) = 0;
    virtual void drawOverlay() = 0;
};

class FrameLoop {
  public:
    // `startTime` is the clock reading taken at the end of start-up. `reload` (may be null) reloads the
    // document for Shift+F11. Everything referenced must outlive the loop.
    FrameLoop(AppState& app, Clock& clock, EventSource& events, std::uint32_t startTime, bool (*reload)());

    // One iteration: pacing, window events, joystick, music, timers, dash pattern and, when needed, the
    // drawn frame. Returns what it did; quitRequested in sceneState() says whether to go on.
    FrameReport step();

    // Gives every iteration `hook` (null: none); it must outlive the loop.
    void setHook(FrameHook* hook) { hook_ = hook; }

    // Steps until quitRequested is set.
    void run();

  private:
    void handleEvents();
    void drawFrame();
    // A frame of a hidden window: the scene walk and the hover test, no pixels.
    void walkScene();
    // What follows the scene walk in every frame: the outline state and the hover test.
    void sceneWalked();
    // True when the picture holds a dashed outline, or the next frame would draw one: only then does a
    // new dash pattern change what is seen.
    bool outlineOnScreen() const;

    AppState& app_;
    Clock& clock_;
    EventSource& events_;
    bool (*reload_)();
    FrameHook* hook_ = nullptr;
    std::uint32_t previous_;
    std::int32_t joystickTimer_ = 0;
    bool outlineDrawn_ = false;   // the last drawn frame drew a dashed outline
    bool visible_ = true;         // the window is neither hidden nor minimised
    std::string screenshotPath_;  // where the next drawn frame goes, when a script asked for it
};

}  // namespace quintora
