// Command-line splitting, dispatch to the registry and the macros, and placeholder expansion.
#include "script/MacroEngine.h"

#include <bitset>

#include "script/CommandRegistry.h"
#include "script/MacroTable.h"
#include "script/WorkBudget.h"

namespace quintora {

namespace {

int nesting = 0;
// Set when a line nested too deep or spent the work budget; every line then runs nothing until the
// outermost one has returned. Bounding the depth alone is not enough: "M;M" calling itself would still
// make 2^64 calls.
bool runaway = false;
WorkBudget budget;

class NestingLevel {
  public:
    explicit NestingLevel(const CommandLine& line) {
        if (nesting == 0) budget.begin(line, readerInputRunning());
        ++nesting;
        if (nesting > kMaxCommandNesting) runaway = true;
    }
    ~NestingLevel() {
        --nesting;
        if (nesting == 0) {
            runaway = false;
            budget.end();
        }
    }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;
};

// Whether text holds "{c}" for each character c, as the placeholder of some word.
std::bitset<256> placeholdersIn(const std::string& text) {
    std::bitset<256> present;
    for (std::size_t at = text.find('{'); at != std::string::npos && at + 2 < text.size();
         at = text.find('{', at + 1)) {
        if (text[at + 2] == '}') present.set(static_cast<unsigned char>(text[at + 1]));
    }
    return present;
}

// Replaces every `placeholder` in `text` by `word` in one pass, left to right, so that a word containing
// the placeholder itself is not replaced again. False, leaving `text`, when the result would need more
// than `room` bytes; otherwise `room` shrinks by the result's size.
bool replaceAll(std::string& text, const std::string& placeholder, const std::string& word,
                std::size_t& room) {
    std::string result;
    std::size_t from = 0;
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, from)) {
        if (result.size() + (at - from) + word.size() > room) return false;
        result.append(text, from, at - from);
        result += word;
        from = at + placeholder.size();
    }
    if (result.size() + (text.size() - from) > room) return false;
    result.append(text, from, std::string::npos);
    room -= result.size();
    text = std::move(result);
    return true;
}

// expandMacro within `room` bytes of produced text: a pass whose placeholder is absent costs nothing, so
// the work stays proportional to the text produced plus the number of words.
bool expandWithin(std::string& text, const std::string& args, std::size_t& room) {
    if (args.empty()) return true;
    std::string placeholder = "{0}";
    std::bitset<256> present = placeholdersIn(text);
    std::size_t start = 0;
    while (start < args.size()) {
        const std::size_t space = args.find(' ', start);
        const std::size_t wordStart = start;
        const std::size_t wordLength = space == std::string::npos ? std::string::npos : space - start;
        if (space == std::string::npos) {
            start = args.size();
        } else if (space == start) {
            start = space + 1;  // a leading space gives one empty word and is the only one consumed
        } else {
            start = args.find_first_not_of(' ', space);
            if (start == std::string::npos) start = args.size();
        }
        if (present.test(static_cast<unsigned char>(placeholder[1]))) {
            if (!replaceAll(text, placeholder, args.substr(wordStart, wordLength), room)) return false;
            present = placeholdersIn(text);
        }
        placeholder[1] = static_cast<char>(static_cast<unsigned char>(placeholder[1]) + 1);
    }
    return true;
}

}  // namespace

bool runCommandLine(CommandLine line, Vec3 position, Item* sender) {
    const NestingLevel level(line);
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
        if (!budget.spendCommand()) {
            budget.reportExhausted(name);
            runaway = true;
            break;
        }
        // A command without arguments passes its own name as its argument text.
        std::string args = space == std::string::npos ? command : command.substr(space + 1);

        CommandHandler handler = nullptr;
        if (commandRegistry().find(name, handler) && handler != nullptr) {
            result = handler(args, position, sender) || result;
        }
        if (runaway) break;
        if (const std::string* text = macroTable().find(name)) {
            std::string expanded = *text;
            std::size_t room = budget.textLeft();
            if (!expandWithin(expanded, args, room) || !budget.spendText(budget.textLeft() - room)) {
                budget.reportExhausted(name);
                runaway = true;
                break;
            }
            result = runCommandLine(std::move(expanded), position, sender) || result;
        }
    }
    return result;
}

std::string expandMacro(std::string text, std::string args) {
    std::size_t room = WorkBudget::kMaxExpandedText;
    if (!expandWithin(text, args, room)) return std::string();
    return text;
}

void installCommandEngine() {
    budget.resetWindow();
    setCommandRunner(&runCommandLine);
}

}  // namespace quintora
