// A clock that moves only when told (or slept on) and an event source fed by the test, for stepping the
// shell's loops without real time or a real window.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/Clock.h"
#include "platform/EventSource.h"

namespace quintora::apptest {

class FakeClock : public Clock {
  public:
    std::uint32_t now() override { return time; }
    void sleep(std::uint32_t ms) override { time += ms; }
    std::uint32_t time = 0;
};

class FakeEvents : public EventSource {
  public:
    bool poll(InputEvent& event) override {
        if (queue.empty()) return false;
        event = queue.front();
        queue.pop_front();
        if (event.type == InputEvent::Type::MouseMove) {
            x = event.x;
            y = event.y;
        }
        return true;
    }
    bool wait(InputEvent& event) override { return poll(event); }
    bool pointer(float& px, float& py) override {
        px = x;
        py = y;
        return true;
    }
    void move(float px, float py) {
        InputEvent e;
        e.type = InputEvent::Type::MouseMove;
        e.x = px;
        e.y = py;
        queue.push_back(e);
    }
    void send(InputEvent::Type type) {
        InputEvent e;
        e.type = type;
        queue.push_back(e);
    }
    std::deque<InputEvent> queue;
    float x = 0, y = 0;
};

}  // namespace quintora::apptest
