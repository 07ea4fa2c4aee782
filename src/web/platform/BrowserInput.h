// The page's keyboard, mouse and wheel as the player's event source: the browser's events are queued as
// they arrive, between two frame callbacks, and taken by the frame loop's poll. Pointer positions are in
// canvas pixels (document units), whatever size the page shows the canvas at.
#pragma once

#include <deque>

#include "platform/EventSource.h"

namespace quintora {

class BrowserInput : public EventSource {
  public:
    // Starts listening on the window (keys) and the canvas (mouse, wheel).
    BrowserInput();
    ~BrowserInput() override;
    BrowserInput(const BrowserInput&) = delete;
    BrowserInput& operator=(const BrowserInput&) = delete;

    bool poll(InputEvent& event) override;
    // A page cannot block: the same as poll.
    bool wait(InputEvent& event) override;
    bool pointer(float& x, float& y) override;

    void push(const InputEvent& event);
    void movePointer(float x, float y);

  private:
    std::deque<InputEvent> queue_;
    bool pointerKnown_ = false;
    float pointerX_ = 0;
    float pointerY_ = 0;
};

}  // namespace quintora
