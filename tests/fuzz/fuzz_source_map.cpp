// The checker's own text handling on arbitrary input: the source map over the input as a document, and
// the line splitting, the distinct commands and word counting over it as a handler line. Each answer is
// checked against the text itself or against the plain, copy-the-rest way of splitting the engine's rules
// describe.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "check/LineChecker.h"
#include "platform/XmlSourceMap.h"
#include "timers/TimerCommands.h"

namespace {

constexpr std::size_t kComparedUpTo = 8192;

void check(bool holds) {
    if (!holds) __builtin_trap();
}

// The splitting rules, one command at a time, with the rest of the line copied each time.
std::vector<std::string> splitSlowly(std::string line) {
    std::vector<std::string> commands;
    while (!line.empty()) {
        const std::size_t semicolon = line.find(';');
        commands.push_back(line.substr(0, semicolon));
        if (semicolon == std::string::npos) {
            line.clear();
        } else if (semicolon == 0) {
            line.erase(0, 1);
        } else {
            const std::size_t rest = line.find_first_not_of(' ', semicolon + 1);
            line = rest == std::string::npos ? std::string() : line.substr(rest);
        }
    }
    return commands;
}

// Each command once, in the order of its first appearance, every command looked up among those before.
std::vector<std::string> distinctSlowly(const std::vector<std::string>& commands) {
    std::vector<std::string> distinct;
    std::set<std::string> seen;
    for (const std::string& command : commands) {
        if (seen.insert(command).second) distinct.push_back(command);
    }
    return distinct;
}

std::vector<std::string> distinctCommands(std::string_view line) {
    std::vector<std::string> distinct;
    quintora::DistinctCommands commands(line);
    for (std::string_view command; commands.next(command);) distinct.emplace_back(command);
    return distinct;
}

int countSlowly(std::string args) {
    int words = 0;
    while (!args.empty()) {
        quintora::takeTimerWord(args);
        ++words;
    }
    return words;
}

// The line and column of every offset, counted plainly.
struct Places {
    explicit Places(std::string_view text) {
        int line = 1;
        int column = 1;
        for (const char c : text) {
            at.push_back({line, column});
            if (c == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
    }
    std::vector<quintora::XmlPosition> at;
};

void checkPosition(const quintora::XmlSourceMap& map, const Places& places, std::size_t offset) {
    const quintora::XmlPosition position = map.position(offset);
    check(position.line == places.at[offset].line && position.column == places.at[offset].column);
}

void checkSourceMap(std::string_view text) {
    const quintora::XmlSourceMap map(text);
    const Places places(text);
    const std::vector<std::size_t>& tags = map.startTags();
    const char* const names[] = {"a", "b", "name", "onLoad", "x"};
    std::vector<std::size_t> first;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const std::size_t tag = tags[i];
        check(tag < text.size() && text[tag] == '<' && (i == 0 || tags[i - 1] < tag));
        const std::size_t end = map.tagEnd(tag);
        check(end >= tag && end <= text.size());
        checkPosition(map, places, tag);
        for (const char* name : names) {
            const std::size_t at = map.attributeOffset(tag, name);
            first.push_back(at);
            if (at == std::string_view::npos) continue;
            check(at > tag && at < end && text.substr(at, std::string_view(name).size()) == name);
            checkPosition(map, places, at);
        }
    }
    // Asked again in another order, each tag gives the same answers as the first time.
    for (std::size_t i = tags.size(); i-- > 0;) {
        for (std::size_t n = 0; n < std::size(names); ++n) {
            check(map.attributeOffset(tags[i], names[n]) == first[i * std::size(names) + n]);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    checkSourceMap(input);
    // The plain ways copy the rest of the line per command or word, so they only judge shorter inputs.
    if (size > kComparedUpTo) return 0;
    const std::vector<std::string> commands = splitSlowly(input);
    check(quintora::splitCommands(input) == commands);
    check(distinctCommands(input) == distinctSlowly(commands));
    // The same input written three times over, as hostile lines repeat themselves.
    const std::string thrice = input + input + input;
    check(distinctCommands(thrice) == distinctSlowly(splitSlowly(thrice)));
    check(quintora::countWords(input) == countSlowly(input));
    return 0;
}
