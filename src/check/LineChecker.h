// Checks command text the way the macro engine would run it: each command's name against the built-ins
// and the document's macros, and the arguments of the built-ins that name items, fields, events, timers,
// sounds and tracks. Macro calls are followed: the macro's lines that hold placeholders are checked
// after substitution with the words the call gives, and lines that still hold a placeholder are skipped.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "check/MagazineModel.h"
#include "script/CommandRegistry.h"

namespace quintora {

// Where a line comes from: its findings go to the attribute that holds it (its position is looked up only
// when there is something to report), and `sender` is the item whose handler runs it.
struct LineSite {
    XmlElement element;
    std::string attribute;
    std::size_t origin = 0;  // tells apart the attributes a walk checks
    XmlPosition position() const { return element.attributePosition(attribute); }
    const ItemModel* sender = nullptr;
    bool senderKnown = true;  // false for a macro's own text, which runs with its caller's item
    bool inLoad = false;      // an onLoad line, which runs before the document's macros exist
    std::string via;          // appended to messages: where inside the line the command came from
    int depth = 0;
};

class LineChecker {
  public:
    explicit LineChecker(MagazineModel& model);

    // Checks one handler line or macro text.
    void checkLine(const std::string& line, const LineSite& site);

    // Once every line is checked: the timer commands that name a timer no SetTimer seen creates.
    void reportUnknownTimers();

  private:
    void checkCommands(const std::string& line, const LineSite& site);
    void checkCommand(const std::string& command, const LineSite& site);
    void checkBuiltin(const std::string& name, const std::string& args, const LineSite& site);
    void checkMacroCall(const std::string& name, const std::string& args, const LineSite& site);
    void checkItemName(const std::string& name, const std::string& command, const LineSite& site);
    void checkActivateSingle(const std::string& args, const LineSite& site);
    void checkChange(const std::string& args, const LineSite& site);
    void checkChangeValues(const std::string& field, const std::string& operation, const std::string& lower,
                           const std::string& upper, const LineSite& site);
    void checkTimerCommand(const std::string& name, std::string args, const LineSite& site);
    void checkSendEvent(const std::string& args, const LineSite& site);
    void checkPlaySfx(const std::string& args, const LineSite& site);
    void checkPlayTrack(const std::string& args, const LineSite& site);
    void checkExecute(const std::string& args, const LineSite& site);

    MagazineModel& model_;
    CommandRegistry builtins_;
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

// The commands of a line, split as the macro engine splits them.
std::vector<std::string> splitCommands(const std::string& line);

// Whether `text` holds something a macro call could replace: "{" and "}" around one character.
bool holdsPlaceholder(const std::string& text);

// The argument words a macro call with `args` gives (runs of spaces separate; each leading space gives
// an empty word).
int countWords(const std::string& args);

}  // namespace quintora
