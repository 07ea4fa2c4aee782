// Settings files: reading with the one-byte rule, writing through a temporary file and a rename.
#include "platform/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace quintora {

namespace {

void readByte(const std::string& path, bool& value) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    unsigned char bytes[2];
    ssize_t count = ::read(fd, bytes, sizeof bytes);
    ::close(fd);
    if (count == 1) value = bytes[0] != 0;
}

bool writeByte(const std::string& folder, const char* name, bool value) {
    std::string target = folder + "/" + name;
    std::string temp = target + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    const unsigned char byte = value ? 1 : 0;
    bool ok = ::write(fd, &byte, 1) == 1 && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace

std::string settingsFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config && *config) {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return "";
        base = std::string(home) + "/.config";
    }
    return base + "/Brenwick/Quintora";
}

Settings readSettings(const std::string& folder) {
    Settings settings;
    if (folder.empty()) return settings;
    readByte(folder + "/windowed", settings.windowed);
    readByte(folder + "/usesound", settings.useSound);
    return settings;
}

bool writeSettings(const std::string& folder, const Settings& settings) {
    if (folder.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    bool windowedStored = writeByte(folder, "windowed", settings.windowed);
    bool soundStored = writeByte(folder, "usesound", settings.useSound);
    return windowedStored && soundStored;
}

}  // namespace quintora
