// Platform start-up: SDL's services and the check that a window can really be seen.
#include "platform/Platform.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace quintora {

namespace {

bool isInvisibleDriver(const char* name) {
    return name && (std::strcmp(name, "dummy") == 0 || std::strcmp(name, "offscreen") == 0);
}

// True when the SDL_VIDEODRIVER list names `driver`.
bool requested(const char* driver) {
    const char* hint = std::getenv("SDL_VIDEODRIVER");
    if (!hint) return false;
    std::stringstream list(hint);
    std::string entry;
    while (std::getline(list, entry, ',')) {
        if (SDL_strcasecmp(entry.c_str(), driver) == 0) return true;
    }
    return false;
}

}  // namespace

bool startPlatform(std::string& whyNot) {
    // SDL's own signal handlers stay in place: they turn SIGINT and SIGTERM into a quit request.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK) != 0) {
        whyNot = std::string("quintora: no display to show the window on (") + SDL_GetError() + ")";
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (isInvisibleDriver(driver) && !requested(driver)) {
        whyNot = "quintora: no display to show the window on (set SDL_VIDEODRIVER to run without one)";
        SDL_Quit();
        return false;
    }
    return true;
}

void stopPlatform() {
    SDL_Quit();
}

bool headlessVideo() {
    return isInvisibleDriver(SDL_GetCurrentVideoDriver());
}

}  // namespace quintora
