// Reading scripted input files into event records.
#include "platform/InputScript.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace quintora {

namespace {

// Names match with their exact letter case; anything else must be a decimal number from 0 to 255.
// On false, code is left alone.
bool keyCode(const std::string& name, int& code) {
    static const std::map<std::string, int> names = {
        {"Enter", kKeyEnter}, {"Escape", kKeyEscape}, {"Backspace", kKeyBackspace}, {"Tab", kKeyTab},
        {"Space", kKeySpace}, {"PageUp", kKeyPageUp}, {"PageDown", kKeyPageDown},   {"Left", kKeyLeft},
        {"Up", kKeyUp},       {"Right", kKeyRight},   {"Down", kKeyDown},           {"Shift", kKeyShift},
        {"F11", kKeyF11},     {"F12", kKeyF12},
    };
    auto it = names.find(name);
    if (it != names.end()) {
        code = it->second;
        return true;
    }
    char* end = nullptr;
    long value = std::strtol(name.c_str(), &end, 10);
    // An empty name would pass the end test, as strtol stops at its terminator at once. "12x"
    // stops at the x and fails; a number too big for long comes back as the largest long and fails
    // the range.
    if (name.empty() || *end != '\0' || value < 0 || value > 255) return false;
    code = static_cast<int>(value);
    return true;
}

InputEvent make(InputEvent::Type type) {
    InputEvent event;
    event.type = type;
    return event;
}

// Appends the events of one line; false when the line is not understood.
bool parseLine(std::istringstream& words, std::uint32_t& delay, std::vector<ScriptedEvent>& out) {
    std::string verb;
    words >> verb;
    // The first event pushed takes the whole pending delay and the rest get 0: after "wait 500",
    // "key Enter" gives KeyDown at 500 and KeyUp right behind it.
    auto push = [&](const InputEvent& event) {
        out.push_back({delay, event});
        delay = 0;
    };
    if (verb == "wait") {
        long ms = -1;
        if (!(words >> ms) || ms < 0) return false;
        // Waits add up until an event takes them: "wait 100" and "wait 200" make 300.
        delay += static_cast<std::uint32_t>(ms);
        return true;
    }
    if (verb == "key" || verb == "keydown" || verb == "keyup") {
        std::string name;
        int code = 0;
        if (!(words >> name) || !keyCode(name, code)) return false;
        InputEvent down = make(InputEvent::Type::KeyDown), up = make(InputEvent::Type::KeyUp);
        down.key = up.key = code;
        if (verb != "keyup") push(down);
        if (verb != "keydown") push(up);
        return true;
    }
    if (verb == "move" || verb == "click") {
        float x = 0, y = 0;
        if (!(words >> x >> y)) return false;
        std::string which;
        words >> which;
        // A click starts with the same MouseMove as a move, so the pointer is at the spot before
        // the button goes down.
        InputEvent move = make(InputEvent::Type::MouseMove);
        move.x = x;
        move.y = y;
        push(move);
        if (verb == "click") {
            InputEvent down = move, up = move;
            down.type = InputEvent::Type::MouseDown;
            up.type = InputEvent::Type::MouseUp;
            down.button = up.button = which == "right" ? MouseButton::Right : MouseButton::Left;
            push(down);
            push(up);
        }
        return true;
    }
    if (verb == "wheel") {
        int delta = 0;
        if (!(words >> delta)) return false;
        InputEvent wheel = make(InputEvent::Type::Wheel);
        wheel.wheelDelta = delta;
        push(wheel);
        return true;
    }
    if (verb == "screenshot") {
        std::string path;
        // Reading the rest of the line keeps inner spaces, but a "#" in the name has already cut
        // the line.
        std::getline(words >> std::ws, path);
        while (!path.empty() && (path.back() == ' ' || path.back() == '\r')) path.pop_back();
        if (path.empty()) return false;
        InputEvent shot = make(InputEvent::Type::Screenshot);
        shot.path = path;
        push(shot);
        return true;
    }
    if (verb == "maximise") return push(make(InputEvent::Type::MaximiseRequest)), true;
    if (verb == "close") return push(make(InputEvent::Type::CloseRequest)), true;
    if (verb == "quit") return push(make(InputEvent::Type::Quit)), true;
    return false;
}

}  // namespace

// The delay lives outside the loop, so a wait reaches the next event across blank, comment and
// unreadable lines. A wait after the last event has no effect.
std::vector<ScriptedEvent> parseInputScript(const std::string& text, std::vector<int>* badLines) {
    std::vector<ScriptedEvent> events;
    std::istringstream lines(text);
    std::string line;
    std::uint32_t delay = 0;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string first;
        // A separate stream tests for a first word, which leaves words unread for parseLine. Blank
        // and comment-only lines thus never count as bad.
        if (!(std::istringstream(line) >> first)) continue;
        if (!parseLine(words, delay, events) && badLines) badLines->push_back(number);
    }
    return events;
}

std::vector<ScriptedEvent> inputScriptFromEnvironment() {
    const char* name = std::getenv("QUINTORA_INPUT_SCRIPT");
    if (!name || !*name) return {};
    std::ifstream file(name, std::ios::binary);
    if (!file) return {};
    std::ostringstream text;
    text << file.rdbuf();
    // No list is passed for the bad lines, so they are skipped silently here.
    return parseInputScript(text.str());
}

}  // namespace quintora
