// Where the shell's input comes from: the window's events and the pointer position. The launcher and the
// frame loop take an EventSource so that tests can inject events of their own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/InputEvent.h"

namespace quintora {

class Window;

class EventSource {
  public:
    virtual ~EventSource() = default;
    // Takes the next waiting event; false at once when none waits.
    virtual bool poll(InputEvent& event) = 0;
    // Waits for the next event; false when no event can come any more (the source is exhausted).
    virtual bool wait(InputEvent& event) = 0;
    // The pointer in drawable pixels; false when its position is not known.
    virtual bool pointer(float& x, float& y) = 0;
};

// One scripted event and how long after the previous one it is due, in milliseconds.
struct ScriptedEvent {
    std::uint32_t delay = 0;
    InputEvent event;
};

// SDL's event queue for `window`, translated, with `script` replayed on top of it (each scripted event
// is delivered once its delay has passed on the real clock). The window must outlive the source.
std::unique_ptr<EventSource> makeWindowEventSource(const Window& window, std::vector<ScriptedEvent> script);

}  // namespace quintora
