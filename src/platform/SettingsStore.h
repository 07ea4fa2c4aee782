// The two persistent settings, one file per value under the user's configuration folder, each holding
// the value's one raw byte.
#pragma once

#include <string>

namespace quintora {

struct Settings {
    bool windowed = false;  // run in a window instead of full screen
    bool useSound = true;
};

// $XDG_CONFIG_HOME/Brenwick/Quintora, or ~/.config/Brenwick/Quintora when XDG_CONFIG_HOME is unset,
// empty or not an absolute path. "" when neither variable gives a folder.
std::string settingsFolder();

// Reads "windowed" and "usesound" from `folder`. A file that is missing, unreadable or not exactly one
// byte long leaves that value's default; any other byte than 0 reads as true. Temporary files that an
// interrupted write left in the folder are removed first.
Settings readSettings(const std::string& folder);

// Writes both values as one byte each (0 or 1), creating the folder. Each file is written to a temporary
// file beside it and renamed over the old one, so a crash never leaves half a setting. False when a value
// could not be stored; the caller ignores it, as failure only costs the remembered choice.
bool writeSettings(const std::string& folder, const Settings& settings);

}  // namespace quintora
