// What the player takes from the process it runs in: its arguments, its working folder and the console
// its text goes to. Linux takes them as they come; Windows converts between UTF-8 and the system's
// wide characters and attaches to the console of the program that started it.
#pragma once

#include <string>
#include <vector>

namespace quintora {

// The command-line arguments after the program's name, in UTF-8.
std::vector<std::string> programArguments(int argc, char** argv);

// Makes the folder named in UTF-8 the working directory. False when it cannot be entered.
bool enterFolder(const std::string& folder);

// Lets the text of --check, --help and --version reach the terminal the program was started from.
// Standard output that is already a file or a pipe stays as it is.
void useStartingConsole();

}  // namespace quintora
