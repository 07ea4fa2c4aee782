// SendEvent, Execute and ExitApp.
#include "script/SystemCommands.h"

#include <algorithm>
#include <vector>

#include "platform/Opener.h"
#include "scene/Item.h"
#include "scene/SceneState.h"

namespace quintora {

namespace {

struct EventWord {
    const char* word;
    EventCode code;
};

// Only key-down events can be sent; the release, hover, load, activate and hide events have no word.
constexpr EventWord kEventWords[] = {
    {"Submit", kSubmit}, {"Esc", kEscape}, {"PgDn", kPgDn}, {"PgUp", kPgUp},
    {"Dn", kDown},       {"Up", kUp},      {"Left", kLeft}, {"Right", kRight},
};

// Offers the event to each Item in turn until one handles it. The Items are copied first: a handler may
// reorder the very list (Activate brings an Item to the front of its siblings).
template <typename Container>
bool offerInTurn(const Container& items, EventCode code) {
    const std::vector<Item*> receivers(items.begin(), items.end());
    for (Item* item : receivers) {
        if (item->handleEvent(code, sceneState().mousePos)) return true;
    }
    return false;
}

}  // namespace

void splitEventArguments(const std::string& args, std::string& word, std::string& rest) {
    const std::size_t space = args.find(' ');
    word = args.substr(0, space);
    rest.clear();
    if (space != std::string::npos) {
        const std::size_t restStart = args.find_first_not_of(' ', space);
        if (restStart != std::string::npos) rest = args.substr(restStart);
    }
}

bool isEventWord(const std::string& word) {
    return std::any_of(std::begin(kEventWords), std::end(kEventWords),
                       [&word](const EventWord& entry) { return word == entry.word; });
}

namespace commands {

bool SendEvent(std::string args, Vec3, Item* sender) {
    std::string word;
    std::string rest;
    splitEventArguments(args, word, rest);

    const EventWord* found = nullptr;
    for (const EventWord& entry : kEventWords) {
        if (word == entry.word) found = &entry;
    }
    if (found == nullptr) return false;

    if (sender != nullptr && rest != "TOTAL") {
        if (sender->handleEvent(found->code, sceneState().mousePos)) return true;
        if (offerInTurn(sender->children, found->code)) return true;
    }
    return offerInTurn(sceneState().drawnItems, found->code);
}

bool Execute(std::string args, Vec3, Item*) {
    return openWithDesktop(args);
}

bool ExitApp(std::string, Vec3, Item*) {
    sceneState().quitRequested = true;
    return true;
}

}  // namespace commands

}  // namespace quintora
