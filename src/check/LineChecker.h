// Checks command text the way the macro engine would run it: each command's name against the built-ins
// and the document's macros, and the arguments of the built-ins that name items, fields, events, timers,
// sounds and tracks. Macro calls are followed: the macro's lines that hold placeholders are checked
// after substitution with the words the call gives, and lines that still hold a placeholder are skipped.
#pragma once

#include <map>
#include <memory_resource>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "check/MagazineModel.h"

namespace quintora {

// Where a line comes from: its findings go to the attribute that holds it (its position is looked up only
// when there is something to report), and `sender` is the item whose handler runs it.
struct LineSite {
    XmlElement element;
    std::string attribute;
    std::size_t origin = 0;  // tells apart the attributes a walk checks
    // Looked up on the first finding and kept, since a long line can have many.
    XmlPosition position() const {
        if (!found) found = element.attributePosition(attribute);
        return *found;
    }
    const ItemModel* sender = nullptr;
    bool senderKnown = true;  // false for a macro's own text, which runs with its caller's item
    bool inLoad = false;      // an onLoad line, which runs before the document's macros exist
    std::string via;          // appended to messages: where inside the line the command came from
    int depth = 0;

  private:
    mutable std::optional<XmlPosition> found;
};

class LineChecker {
  public:
    explicit LineChecker(MagazineModel& model);

    // What a built-in command's arguments are checked for (defined with the table of built-ins).
    enum class Check : unsigned char;

    // Checks one handler line or macro text.
    void checkLine(std::string_view line, const LineSite& site);

    // Once every line is checked: the timer commands that name a timer no SetTimer seen creates.
    void reportUnknownTimers();

  private:
    void checkCommands(std::string_view line, const LineSite& site);
    void checkCommand(std::string_view command, const LineSite& site);
    void checkBuiltin(Check check, std::string_view name, std::string_view args, const LineSite& site);
    void checkMacroCall(std::string_view name, std::string_view args, const LineSite& site);
    void checkItemName(std::string_view name, std::string_view command, const LineSite& site);
    void checkActivateSingle(std::string_view args, const LineSite& site);
    void checkChange(const std::string& args, const LineSite& site);
    void checkChangeValues(const std::string& field, const std::string& operation, const std::string& lower,
                           const std::string& upper, const LineSite& site);
    void checkTimerCommand(const std::string& name, std::string args, const LineSite& site);
    void checkSendEvent(const std::string& args, const LineSite& site);
    void checkPlaySfx(const std::string& args, const LineSite& site);
    void checkPlayTrack(const std::string& args, const LineSite& site);
    void checkExecute(const std::string& args, const LineSite& site);

    MagazineModel& model_;
    struct TimerUse {
        std::string command;
        std::string timer;
        LineSite site;
    };
    std::set<std::string> createdTimers_;  // the names SetTimer is given anywhere
    std::vector<TimerUse> timerUses_;      // the other timer commands, judged once all are known
    std::set<std::string> expanded_;       // macro calls already followed, so that each is checked once
    int expansionsLeft_ = 0;               // for the line being checked
    // Built-in and macro names by their lower-case spelling, for suggestions; filled on first need.
    std::multimap<std::string, std::string> suggestions_;
};

// The names of the built-in commands as the checker knows them (the empty name among them), in the order
// the start-up registers them.
std::span<const std::string_view> builtinCommandNames();

// The commands of a line one after the other, split as the macro engine splits them, each a view into
// the line (which must outlive the splitter): splitting copies nothing.
class CommandSplitter {
  public:
    explicit CommandSplitter(std::string_view line) : line_(line) {}
    // The next command into `command`; false past the last.
    bool next(std::string_view& command);
    // Goes on at `offset`, which must be where a command starts (or the line's end).
    void resumeAt(std::size_t offset) { start_ = offset; }

  private:
    std::string_view line_;
    std::size_t start_ = 0;
};

// The distinct commands of a line, each once, in the order in which they first appear. A command written
// again finds nothing new (a line's findings all go to its attribute), and a line that repeats a stretch
// of itself is passed over at the speed of comparing memory: a handler line of megabytes that says the
// same few things again costs about what reading it costs.
class DistinctCommands {
  public:
    explicit DistinctCommands(std::string_view line);
    // The next command not given before into `command`; false past the last.
    bool next(std::string_view& command);

  private:
    // After a command seen before at `period` bytes back: the whole periods of text from `start` that
    // repeat the text before them hold only commands seen before, and are skipped.
    void skipRepeats(std::size_t start, std::size_t period);

    std::string_view line_;
    CommandSplitter splitter_;
    std::pmr::monotonic_buffer_resource arena_;                         // the map's nodes, released together
    std::pmr::unordered_map<std::string_view, std::size_t> lastStart_;  // each command: where last seen
    // Text before this offset was compared already, so no repeat is looked for there again; this keeps
    // the comparing linear in the line's length.
    std::size_t comparedUpTo_ = 0;
};

// The commands of a line, split as the macro engine splits them.
std::vector<std::string> splitCommands(std::string_view line);

// Whether `text` holds something a macro call could replace: "{" and "}" around one character.
bool holdsPlaceholder(std::string_view text);

// The argument words a macro call with `args` gives (runs of spaces separate; each leading space gives
// an empty word).
int countWords(std::string_view args);

}  // namespace quintora
