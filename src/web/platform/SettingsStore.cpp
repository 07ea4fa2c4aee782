// The two settings in the browser's local storage of the page's origin, one entry per value holding the
// value's one character, "0" or "1". The folder is only a name here: the storage belongs to the origin.
#include "platform/SettingsStore.h"

#include <emscripten/emscripten.h>

namespace quintora {

namespace {

// 1 or 0 for a stored value of one character ("0" reads as false, any other as true), -1 when there is
// none or it is not one character long, or the storage is unavailable.
EM_JS(int, storedFlag, (const char* key), {
    try {
        const value = localStorage.getItem("quintora." + UTF8ToString(key));
        if (value == null || value.length != 1) return -1;
        return value == "0" ? 0 : 1;
    } catch (error) {
        return -1;
    }
});

EM_JS(int, storeFlag, (const char* key, int on), {
    try {
        localStorage.setItem("quintora." + UTF8ToString(key), on ? "1" : "0");
        return 1;
    } catch (error) {
        return 0;
    }
});

bool flagOr(const char* key, bool fallback) {
    const int stored = storedFlag(key);
    return stored < 0 ? fallback : stored != 0;
}

}  // namespace

std::string settingsFolder() {
    return "localStorage";
}

Settings readSettings(const std::string& folder) {
    Settings defaults;
    return Settings{flagOr("windowed", defaults.windowed), flagOr("usesound", defaults.useSound)};
}

bool writeSettings(const std::string& folder, const Settings& settings) {
    const bool windowed = storeFlag("windowed", settings.windowed ? 1 : 0) != 0;
    return storeFlag("usesound", settings.useSound ? 1 : 0) != 0 && windowed;
}

}  // namespace quintora
