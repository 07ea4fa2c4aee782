// Command-line splitting, dispatch to the registry and the macros, and placeholder expansion.
#include "script/MacroEngine.h"

#include "script/CommandRegistry.h"
#include "script/MacroTable.h"

namespace quintora {

namespace {

int nesting = 0;
// Set when a line nested too deep; every line then runs nothing until the outermost one has returned.
// Bounding the depth alone is not enough: "M;M" calling itself would still make 2^64 calls.
bool runaway = false;

class NestingLevel {
  public:
    NestingLevel() {
        ++nesting;
        if (nesting > kMaxCommandNesting) runaway = true;
    }
    ~NestingLevel() {
        --nesting;
        if (nesting == 0) runaway = false;
    }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;
};

// Replaces every `placeholder` in `text` by `word`, searching on behind each inserted word so that a word
// containing the placeholder itself does not get replaced again.
void replaceAll(std::string& text, const std::string& placeholder, const std::string& word) {
    std::size_t at = text.find(placeholder);
    while (at != std::string::npos) {
        text.replace(at, placeholder.size(), word);
        at = text.find(placeholder, at + word.size());
    }
}

}  // namespace

bool runCommandLine(CommandLine line, Vec3 position, Item* sender) {
    const NestingLevel level;
    bool result = false;
    std::size_t start = 0;
    while (!runaway && start < line.size()) {
        const std::size_t semicolon = line.find(';', start);
        std::string command;
        if (semicolon == std::string::npos) {
            command = line.substr(start);
            start = line.size();
        } else {
            command = line.substr(start, semicolon - start);
            // Spaces after a ";" are skipped unless the ";" opens the rest: ";; x" thus names the empty
            // command " x" after the empty one.
            const bool skipSpaces = semicolon > start;
            start = semicolon + 1;
            if (skipSpaces) {
                while (start < line.size() && line[start] == ' ') ++start;
            }
        }

        const std::size_t space = command.find(' ');
        std::string name = command.substr(0, space);
        // A command without arguments passes its own name as its argument text.
        std::string args = space == std::string::npos ? command : command.substr(space + 1);

        CommandHandler handler = nullptr;
        if (commandRegistry().find(name, handler) && handler != nullptr) {
            result = handler(args, position, sender) || result;
        }
        if (runaway) break;
        if (const std::string* text = macroTable().find(name)) {
            std::string expanded = expandMacro(*text, args);
            result = runCommandLine(std::move(expanded), position, sender) || result;
        }
    }
    return result;
}

std::string expandMacro(std::string text, std::string args) {
    if (args.empty()) return text;
    std::string placeholder = "{0}";
    std::size_t start = 0;
    while (start < args.size()) {
        const std::size_t space = args.find(' ', start);
        const std::string word =
            args.substr(start, space == std::string::npos ? std::string::npos : space - start);
        if (space == std::string::npos) {
            start = args.size();
        } else if (space == start) {
            start = space + 1;  // a leading space gives one empty word and is the only one consumed
        } else {
            start = args.find_first_not_of(' ', space);
            if (start == std::string::npos) start = args.size();
        }
        replaceAll(text, placeholder, word);
        placeholder[1] = static_cast<char>(static_cast<unsigned char>(placeholder[1]) + 1);
    }
    return text;
}

void installCommandEngine() {
    setCommandRunner(&runCommandLine);
}

}  // namespace quintora
