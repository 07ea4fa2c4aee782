// The player's command line: quintora [OPTIONS] [MAGAZINE]. Parsing never touches the display, so a
// usage error ends the program before any window opens.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check/CheckCommand.h"

namespace quintora {

inline constexpr int kExitUsage = 2;

struct ProgramOptions {
    enum class Action { Run, Check, ExportWeb, Help, Version, UsageError };
    Action action = Action::Run;
    // --windowed / --fullscreen and --sound / --no-sound: this run only, never stored. Unset: the stored
    // setting.
    std::optional<bool> windowed;
    std::optional<bool> useSound;
    bool noLauncher = false;
    std::string exportTo;  // --export-web OUT: the folder to write the browser player and the magazine to
    bool watch = false;    // --watch: reload when a file of the magazine changes
    std::string runLine;   // --run COMMANDS: run once after the load (with --watch, after reloads too)
    CheckOptions check;    // --list and --format=text|json; only with --check
    std::string magazine;  // as given; empty for the current folder
    std::string error;     // UsageError: what was wrong, in one line
};

// `args` without the program name. The last of two contradicting options wins; "--" ends the options.
ProgramOptions parseProgramOptions(const std::vector<std::string>& args);

// The usage text, ending in a line feed.
std::string usageText();

// The version line, ending in a line feed.
std::string versionText();

// The folder to run in for MAGAZINE: the folder itself, or for the document file ".../data/Quintora.ZRK"
// the folder that holds data/. False with a one-line reason when it does not exist or is neither.
bool magazineFolder(const std::string& magazine, std::string& folder, std::string& whyNot);

}  // namespace quintora
