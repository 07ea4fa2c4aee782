// A Linux process hands over its arguments in UTF-8 and its standard streams ready to use.
#include "platform/Process.h"

#include <unistd.h>

namespace quintora {

std::vector<std::string> programArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool enterFolder(const std::string& folder) {
    return ::chdir(folder.c_str()) == 0;
}

void useStartingConsole() {}

}  // namespace quintora
