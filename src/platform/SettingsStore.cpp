// Settings files: reading with the one-byte rule, writing through a temporary file and a rename.
#include "platform/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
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

// Whether `name` is a temporary file writeByte makes: a value's name, a dot and mkstemp's six letters
// or digits.
bool isTemporaryName(const std::string& name) {
    for (const char* value : {"windowed.", "usesound."}) {
        const std::string prefix(value);
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        bool suffixOk = true;
        for (std::size_t i = prefix.size(); i < name.size(); ++i) {
            suffixOk = suffixOk && std::isalnum(static_cast<unsigned char>(name[i])) != 0;
        }
        if (suffixOk) return true;
    }
    return false;
}

// A process killed between writing a temporary file and renaming it leaves the file behind; nothing
// else would ever remove it.
void removeStrayTemporaries(const std::string& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator entries(folder, ec);
    if (ec) return;
    for (const auto& entry : entries) {
        if (entry.is_regular_file(ec) && isTemporaryName(entry.path().filename().string())) {
            std::filesystem::remove(entry.path(), ec);
        }
    }
}

}  // namespace

std::string settingsFolder() {
    // The XDG rules: a relative value is invalid and ignored (it would put the settings in whatever
    // folder the player runs in, the magazine's).
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config && *config == '/') {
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
    removeStrayTemporaries(folder);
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
