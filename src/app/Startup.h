// The whole run: settings, launcher, loading with the progress bar, the frame loop and the shutdown.
#pragma once

#include <optional>
#include <string>

namespace quintora {

// Exit codes as the program returns them; the system shows -1 as 255.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitLauncherClosed = 23;
inline constexpr int kExitNoDevice = -1;

// What the command line chose for this run. A choice given here is preselected in the launcher and
// never stored; without the launcher the run starts at once with the given or stored choices.
struct LaunchChoices {
    std::optional<bool> windowed;
    std::optional<bool> useSound;
    bool noLauncher = false;
    bool watch = false;   // reload when a file of the magazine changes (WatchMode.h)
    std::string runLine;  // a command line to run after the load; empty for none
};

// Runs the program from the settings to the shutdown and returns its exit code.
int runQuintora(const LaunchChoices& choices = {});

}  // namespace quintora
