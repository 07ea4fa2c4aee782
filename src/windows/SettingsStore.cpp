// The settings in the registry: HKEY_CURRENT_USER, the key settingsFolder() names, one REG_BINARY value
// of one byte for each setting. The registry writes a value whole, so no temporary is needed.
#include "platform/SettingsStore.h"

#include <windows.h>

#include "windows/WideText.h"

namespace quintora {

namespace {

void readByte(HKEY key, const wchar_t* name, bool& value) {
    BYTE bytes[2] = {};
    DWORD size = sizeof bytes;
    // A longer value does not fit and reports ERROR_MORE_DATA: it leaves the default, as a shorter one does.
    if (RegQueryValueExW(key, name, nullptr, nullptr, bytes, &size) == ERROR_SUCCESS && size == 1) {
        value = bytes[0] != 0;
    }
}

bool writeByte(HKEY key, const wchar_t* name, bool value) {
    const BYTE byte = value ? 1 : 0;
    return RegSetValueExW(key, name, 0, REG_BINARY, &byte, 1) == ERROR_SUCCESS;
}

}  // namespace

std::string settingsFolder() {
    return "SOFTWARE\\Brenwick\\Quintora";
}

Settings readSettings(const std::string& folder) {
    Settings settings;
    if (folder.empty()) return settings;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, widen(folder).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return settings;
    }
    readByte(key, L"windowed", settings.windowed);
    readByte(key, L"usesound", settings.useSound);
    RegCloseKey(key);
    return settings;
}

bool writeSettings(const std::string& folder, const Settings& settings) {
    if (folder.empty()) return false;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, widen(folder).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const bool windowedStored = writeByte(key, L"windowed", settings.windowed);
    const bool soundStored = writeByte(key, L"usesound", settings.useSound);
    RegCloseKey(key);
    return windowedStored && soundStored;
}

}  // namespace quintora
