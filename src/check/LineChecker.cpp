// The command checks. Arguments are split by the commands' own functions; the table of Change fields
// follows Change's.
#include "check/LineChecker.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <string_view>
#include <unordered_set>

#include "check/Spelling.h"
#include "platform/CharConv.h"
#include "scene/SceneCommands.h"
#include "script/MacroEngine.h"
#include "script/SystemCommands.h"
#include "timers/TimerCommands.h"

namespace quintora {

namespace {

// The handler line itself is at depth 0 and each macro entered adds one. A call met at depth 16
// still has its words counted, but its text is not expanded.
constexpr int kMaxMacroDepth = 16;
// Macro calls followed for one handler line: enough for any sensible nesting, and a bound for macros
// that call themselves with ever new words.
constexpr int kMaxExpansionsPerLine = 32;

// The built-in names, for suggesting one when a name differs from it only in letter case.
constexpr const char* kBuiltinNames[] = {
    "PlayTrack",    "PlaySfx",     "ExitApp",   "Activate",  "ActivateSingle", "Hide",
    "PauseTrack",   "PrevTrack",   "NextTrack", "Change",    "SetTimer",       "ResetTimer",
    "SetTimerInit", "SetTimerEnd", "KillTimer", "SendEvent", "Execute",        "ScanSubmittable"};

// The sizes are compared first, which spares two lower-cased copies for names that cannot match.
bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && lowerCased(a) == lowerCased(b);
}

// A decimal number and nothing else: optional sign, digits with an optional point, optional exponent.
bool isNumber(const std::string& text) {
    // Walks the text once from left to right, and the number is accepted only if the walk ends at
    // the end of the text. So "12", "-.5", "3." and "1e-4" pass, while "", ".", "1e" and "1 " do
    // not.
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    std::size_t digits = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at, ++digits;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at, ++digits;
    }
    // The count covers both sides of the point, so one digit on either side is enough, but a lone
    // sign or point fails.
    if (digits == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        std::size_t exponent = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at, ++exponent;
        if (exponent == 0) return false;
    }
    return at == text.size();
}

// The value of text that isNumber accepts; one too large for a double counts as infinite, one too small
// as 0, which is all the range checks need.
double numberValue(const std::string& text) {
    // The sign is taken off here and put back on the result, so parseDouble starts at the first
    // digit or point: "-3" is read as 3 and returned as -3.
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t from = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    double value = 0;
    const auto [end, error] = parseDouble(text.data() + from, text.data() + text.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Out of range can mean too large or too small, and the sign of the exponent tells which:
        // "1e999" becomes infinite and "1e-999" becomes 0. Reading the character after the e
        // relies on isNumber having required a digit or a sign there.
        const std::size_t e = text.find_first_of("eE");
        value =
            (e != std::string::npos && text[e + 1] == '-') ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

// The test for a remaining character matters because all_of is true for an empty range; without it
// "" and "+" would pass as whole numbers.
bool isInteger(const std::string& text) {
    std::size_t at = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    return at < text.size() &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool isChangeField(const std::string& field) {
    // Only the start of the field is compared. A first letter x, y, w or h decides alone, so
    // "width" counts as w; the other fields need both of their letters, so "s" by itself is
    // unknown while "sx" is found.
    if (field.empty()) return false;
    if (std::string("xywh").find(field[0]) != std::string::npos) return true;
    static const char* const kTwoLetter[] = {"sx", "sy", "ox", "oy", "cx", "cy", "cr", "cg", "cb", "ca"};
    return std::any_of(std::begin(kTwoLetter), std::end(kTwoLetter),
                       [&field](const char* f) { return field.compare(0, 2, f) == 0; });
}

// What to add to "no item is named X" when X is really the command's own name.
std::string ownNameHint(const std::string& args, const std::string& command) {
    // checkCommand hands over the whole command as the arguments when it has no space, so a bare
    // "Hide" looks for an item named 'Hide'. The hint explains where that name came from.
    return args == command ? " (a command without arguments passes its own name)" : "";
}

}  // namespace

std::vector<std::string> splitCommands(const std::string& line) {
    // One pass over the line with a moving start, as the macro engine walks it: each command is copied
    // once, never the rest of the line.
    std::vector<std::string> commands;
    // The number of semicolons plus one is the most commands the line can hold, so the vector
    // never has to grow.
    commands.reserve(static_cast<std::size_t>(std::count(line.begin(), line.end(), ';')) + 1);
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t semicolon = line.find(';', start);
        if (semicolon == std::string::npos) {
            commands.push_back(line.substr(start));
            break;
        }
        commands.push_back(line.substr(start, semicolon - start));
        // Spaces are dropped only after a command that was not empty: "a;  b" gives "a" and "b",
        // but ";  b" gives "" and "  b" with its spaces kept. A semicolon at the very end adds no
        // empty command, because the loop stops once start reaches the end of the line.
        const bool skipSpaces = semicolon > start;
        start = semicolon + 1;
        if (skipSpaces) {
            while (start < line.size() && line[start] == ' ') ++start;
        }
    }
    return commands;
}

// A placeholder is an opening brace, exactly one character with a code of '0' or above, and a
// closing brace. "{0}" and "{a}" count; "{}", "{ }" and "{10}" do not. The comparison is unsigned,
// so bytes above 7F count too.
bool holdsPlaceholder(const std::string& text) {
    for (std::size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
        if (at + 2 < text.size() && text[at + 2] == '}' && static_cast<unsigned char>(text[at + 1]) >= '0') {
            return true;
        }
    }
    return false;
}

int countWords(const std::string& args) {
    // The words takeTimerWord would take one after the other, counted in one pass.
    int words = 0;
    std::size_t at = 0;
    while (at < args.size()) {
        ++words;
        const std::size_t space = args.find(' ', at);
        if (space == std::string::npos) break;
        // A space right at the start of a word makes an empty word and moves on by one; after a
        // real word the whole run of spaces is skipped. "a  b" therefore counts 2, and " a" also
        // counts 2. For "a " the search finds nothing and returns npos, which ends the loop with a
        // count of 1.
        at = space == at ? at + 1 : args.find_first_not_of(' ', space);
    }
    return words;
}

// Registers the built-in commands through the shared registration function, with default
// StartupCommands. The checks only look up whether a name is registered; the handler that the
// lookup returns is not called.
LineChecker::LineChecker(MagazineModel& model) : model_(model) {
    registerStartupCommands(builtins_, StartupCommands{});
}

// Each handler line starts with a full allowance of macro expansions, which all nested calls below
// it share. The set of calls already expanded is not cleared here, so a call repeated in a later
// line is not followed twice.
void LineChecker::checkLine(const std::string& line, const LineSite& site) {
    expansionsLeft_ = kMaxExpansionsPerLine;
    checkCommands(line, site);
}

void LineChecker::checkCommands(const std::string& line, const LineSite& site) {
    // A command written again in the same line finds what it found the first time, at the same place
    // (the findings of a line all go to its attribute), so each distinct command is checked once.
    const std::vector<std::string> commands = splitCommands(line);
    // The views point into the strings of `commands`, so that vector must stay unchanged while the
    // set is in use. Nested calls split their own lines and have their own sets.
    std::unordered_set<std::string_view> checked;
    for (const std::string& command : commands) {
        if (checked.insert(command).second) checkCommand(command, site);
    }
}

void LineChecker::checkCommand(const std::string& command, const LineSite& site) {
    if (holdsPlaceholder(command)) return;  // only a call can say what it means
    const std::size_t space = command.find(' ');
    const std::string name = command.substr(0, space);
    // "Hide a b" gives the name "Hide" and the arguments "a b": only the first space separates,
    // and further spaces belong to the arguments. Without a space the arguments are the command
    // itself, never empty.
    const std::string args = space == std::string::npos ? command : command.substr(space + 1);

    CommandHandler handler = nullptr;
    const bool builtin = builtins_.find(name, handler);
    const bool macro = model_.macro(name) != nullptr;
    // A name can be both a built-in and a macro, and then both checks run on the same arguments.
    if (builtin) checkBuiltin(name, args, site);
    if (macro) {
        // The warning is limited to calls written directly in the handler, at depth 0, and to
        // names that are not also built-ins, since a built-in of that name is there when the
        // document loads. Timer commands clear inLoad, so a macro called from a tick is not
        // reported here.
        if (site.inLoad && site.depth == 0 && !builtin) {
            model_.warning(site.position(), "onLoad runs before the document's macros are defined, so " +
                                                quoted(name) + " does nothing when the document loads");
        }
        checkMacroCall(name, args, site);
    }
    if (builtin || macro) return;

    // Filled at the first unknown name and then kept, so all macros must be in the model before
    // any line is checked, or later ones would not be suggested. The keys are lower case, which
    // lets "hide" lead to 'Hide'.
    if (suggestions_.empty()) {
        for (const char* known : kBuiltinNames) suggestions_.emplace(lowerCased(known), quoted(known));
        for (const auto& [known, definition] : model_.macros()) {
            suggestions_.emplace(lowerCased(known), "the macro " + quoted(known));
        }
    }
    std::string message = "unknown command " + quoted(name) + site.via;
    const auto [first, last] = suggestions_.equal_range(lowerCased(name));
    for (auto it = first; it != last; ++it) message += "; did you mean " + it->second + "?";
    model_.error(site.position(), message);
}

void LineChecker::checkMacroCall(const std::string& name, const std::string& args, const LineSite& site) {
    // The caller has already found the macro, so the pointer is not null here.
    MacroModel& macro = *model_.macro(name);
    // The highest word count is recorded before any of the returns below, so calls that are too
    // deep, over the allowance or repeated still count towards it.
    macro.mostWords = std::max(macro.mostWords, countWords(args));
    if (site.depth >= kMaxMacroDepth) return;
    if (expansionsLeft_ <= 0) return;
    // The key holds what can change the outcome of the same call. The sender belongs to it because
    // ActivateSingle with one name looks among the sender's children. A missing sender is written
    // as a newline, which keeps it apart from a sender whose name is empty.
    const std::string key = name + '\n' + args + '\n' + std::to_string(site.origin) + '\n' +
                            (site.sender != nullptr ? site.sender->name : std::string("\n"));
    // A macro that calls itself with the same words stops here on its second round, before it uses
    // up any of the allowance; only calls with new words spend it.
    if (!expanded_.insert(key).second) return;
    --expansionsLeft_;

    // The macro's lines without placeholders are checked once, where it is defined.
    const std::vector<std::string> raw = splitCommands(macro.text);
    const std::vector<std::string> expanded = splitCommands(expandMacro(macro.text, args));
    // Raw and expanded commands are matched by index below, which means something only while both
    // lists have the same length. "A;{0}" splits into two commands, for instance, but "A;" into
    // one.
    if (raw.size() != expanded.size()) return;
    LineSite inner = site;
    inner.depth = site.depth + 1;
    // Replaces any outer note, so a message from nested macros names the innermost one, whose text
    // holds the command.
    inner.via = " (in macro " + quoted(name) + ")";
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (holdsPlaceholder(raw[i])) checkCommand(expanded[i], inner);
    }
}

// Passes the arguments to the check for that command. Built-ins with no branch here, such as
// ExitApp or NextTrack, get no check of their arguments.
void LineChecker::checkBuiltin(const std::string& name, const std::string& args, const LineSite& site) {
    if (name == "Activate" || name == "Hide") {
        checkItemName(args, name, site);
    } else if (name == "ActivateSingle") {
        checkActivateSingle(args, site);
    } else if (name == "Change") {
        checkChange(args, site);
    } else if (name == "SetTimer" || name == "SetTimerInit" || name == "SetTimerEnd") {
        checkTimerCommand(name, args, site);
    } else if (name == "KillTimer" || name == "ResetTimer") {
        // The use is only noted, because a line checked later may still create the timer.
        // reportUnknownTimers decides once the whole document is known.
        timerUses_.push_back(TimerUse{name, args, site});
    } else if (name == "SendEvent") {
        checkSendEvent(args, site);
    } else if (name == "PlaySfx") {
        checkPlaySfx(args, site);
    } else if (name == "PlayTrack") {
        checkPlayTrack(args, site);
    } else if (name == "Execute") {
        model_.files().executable(args);
        checkExecute(args, site);
    }
}

void LineChecker::checkExecute(const std::string& args, const LineSite& site) {
    // Only a path that leads outside the folder is an error here; any other status gives no
    // finding.
    if (locateContentFile(args).status == FileCheck::Status::Outside) {
        model_.error(site.position(), "Execute: " + quoted(args) +
                                          " leads outside the magazine folder; the player does not open it" +
                                          site.via);
    }
}

void LineChecker::checkItemName(const std::string& name, const std::string& command, const LineSite& site) {
    if (model_.bears(name)) return;
    model_.error(site.position(),
                 command + ": no item is named " + quoted(name) + ownNameHint(name, command) + site.via);
}

void LineChecker::checkActivateSingle(const std::string& args, const LineSite& site) {
    // The child comes first and the container takes the rest, spaces included: "tab2  left panel"
    // means child 'tab2' in container 'left panel'. The search starts at the second character, so
    // a single leading space does not by itself make two names.
    if (args.find(' ', 1) != std::string::npos) {
        const std::size_t space = args.find(' ');
        const std::string child = args.substr(0, space);
        const std::size_t rest = args.find_first_not_of(' ', space);
        const std::string container = rest == std::string::npos ? std::string() : args.substr(rest);
        if (!model_.bears(container)) {
            checkItemName(container, "ActivateSingle", site);
        } else if (!model_.hasChildOf(container, child)) {
            model_.error(site.position(), "ActivateSingle: " + quoted(container) +
                                              " has no direct child named " + quoted(child) + site.via);
        }
        return;
    }
    // Three cases follow. With an unknown sender the check can only ask that some item bears the
    // name; with a sender known to be absent, as in a timer command, one name can never work; with
    // a known item the name must be among its direct children.
    if (!site.senderKnown) {
        checkItemName(args, "ActivateSingle", site);
    } else if (site.sender == nullptr) {
        model_.error(site.position(),
                     "ActivateSingle with one name looks among the children of the item whose "
                     "handler runs it, and a timer runs it without one" +
                         site.via);
    } else if (std::none_of(site.sender->children.begin(), site.sender->children.end(),
                            [&args](const ItemModel* child) { return child->name == args; })) {
        model_.error(site.position(), "ActivateSingle: " + quoted(site.sender->name) +
                                          " has no direct child named " + quoted(args) +
                                          ownNameHint(args, "ActivateSingle") + site.via);
    }
}

void LineChecker::checkChange(const std::string& args, const LineSite& site) {
    // The parts are checked one by one without stopping, so a single Change can give an error each
    // for its item, field, operator and bounds.
    const auto [item, field, operation, lower, upper] = changeArguments(args);
    checkItemName(item, "Change", site);
    if (!isChangeField(field)) {
        model_.error(site.position(), "Change: unknown field " + quoted(field) +
                                          " (x, y, w, h, sx, sy, ox, oy, cx, cy, cr, cg, cb, ca)" + site.via);
    }
    // The operator and its number arrive as one string: "=40" is the operator '=' and the number
    // "40". A lone "=" passes this test and fails the next one, since the text after it is empty.
    if (operation.empty() || std::string("*+-=").find(operation[0]) == std::string::npos) {
        model_.error(site.position(), "Change: unknown operator in " + quoted(operation) +
                                          " (one of *, +, - or = followed by a number)" + site.via);
    } else if (!isNumber(operation.substr(1))) {
        model_.error(site.position(), "Change: " + quoted(operation.substr(1)) +
                                          " after the operator is not a number" + site.via);
    }
    for (const std::string& bound : {lower, upper}) {
        // An empty bound means that none was given, which is not an error.
        if (!bound.empty() && !isNumber(bound)) {
            model_.error(site.position(),
                         "Change: the bound " + quoted(bound) + " is not a number" + site.via);
        }
    }
    checkChangeValues(field, operation, lower, upper, site);
}

// Values a field cannot take: a colour channel keeps only the low byte of what it is given (300 tints as
// 44), and a negative size or scale turns the picture inside out. A scale of 0 is left alone: it is how
// a bar starts empty and grows.
void LineChecker::checkChangeValues(const std::string& field, const std::string& operation,
                                    const std::string& lower, const std::string& upper,
                                    const LineSite& site) {
    // The null character takes the place of a letter the field does not have, so short or empty
    // fields need no further length tests.
    const char first = field.empty() ? '\0' : field[0];
    const char second = field.size() > 1 ? field[1] : '\0';
    const bool colour =
        first == 'c' && std::string("rgba").find(second) != std::string::npos && second != '\0';
    const bool size = first == 'w' || first == 'h';
    const bool scale = first == 's' && (second == 'x' || second == 'y');
    // Positions and the fields ox, oy, cx and cy end here, as no value of theirs is judged. cx and
    // cy share the c with the colours, but x and y are not among r, g, b and a.
    if (!colour && !size && !scale) return;
    const std::string what = colour ? "the colour channel " + field.substr(0, 2)
                             : size ? std::string("the size ") + first
                                    : "the scale " + field.substr(0, 2);
    // Both ends of the channel range are usable, so 255 passes and 256 does not. Sizes and scales
    // have no upper limit, and 0 passes for them.
    const auto unusable = [&](double value) { return colour ? value < 0 || value > 255 : value < 0; };
    const char* const range = colour ? " (a channel holds 0 to 255 and keeps only the low byte)"
                                     : " (a negative value mirrors or hides the picture)";
    // Text that is not a number was already reported by checkChange and is passed over here.
    if (operation.size() > 1 && isNumber(operation.substr(1))) {
        const double value = numberValue(operation.substr(1));
        // Assignment is the one operator whose result is known from the line alone. Adding and
        // subtracting depend on the current value, so they are not judged, and multiplying is
        // judged only for 0 on a scale and for negative factors.
        if (operation[0] == '=' && unusable(value)) {
            model_.warning(site.position(), "Change: " + what + " is set to " + operation.substr(1) +
                                                ", which cannot work" + range + site.via);
        } else if (operation[0] == '*' && scale && value == 0) {
            model_.warning(site.position(), "Change: " + what + " is multiplied by " + operation.substr(1) +
                                                ", after which no multiplication brings it back" + site.via);
        } else if (operation[0] == '*' && value < 0) {
            model_.warning(site.position(), "Change: " + what + " is multiplied by " + operation.substr(1) +
                                                ", which turns it negative" + range + site.via);
        }
    }
    for (const std::string& bound : {lower, upper}) {
        // A bound is a value the field can come to rest at, so it is held to the same range: an
        // upper bound of 300 on cr is reported, and so is a lower bound of -1 on w.
        if (!bound.empty() && isNumber(bound) && unusable(numberValue(bound))) {
            model_.warning(site.position(), "Change: the bound " + bound + " lets " + what +
                                                " take a value that cannot work" + range + site.via);
        }
    }
}

// The arguments are a copy because takeTimerWord removes each word it returns from the front. For
// SetTimer the order of the calls is therefore the order of the words: name, period, limit, and
// what remains is the tick command.
void LineChecker::checkTimerCommand(const std::string& name, std::string args, const LineSite& site) {
    const std::string timer = takeTimerWord(args);
    if (name == "SetTimer") {
        // The timer counts as created even if its period or limit turns out to be bad, so one
        // mistake does not also make its other uses look unknown.
        createdTimers_.insert(timer);
    } else {
        timerUses_.push_back(TimerUse{name, timer, site});
    }
    LineSite inner = site;
    // A timer runs its command without an item, and this is known for certain, so ActivateSingle
    // with one name is reported inside it. The depth is carried over unchanged, which keeps the
    // macro limit working through timers.
    inner.sender = nullptr;
    inner.senderKnown = true;
    inner.inLoad = false;
    if (name != "SetTimer") {
        inner.via = " (in the " + std::string(name == "SetTimerInit" ? "init" : "end") +
                    " command of timer " + quoted(timer) + ")";
        // The rest is checked as it stands; bars are turned into semicolons for SetTimer alone.
        checkCommands(args, inner);
        return;
    }
    const std::string period = takeTimerWord(args);
    const std::string limit = takeTimerWord(args);
    if (!isNumber(period)) {
        model_.error(site.position(),
                     "SetTimer: the period " + quoted(period) + " is not a number" + site.via);
    }
    if (!isInteger(limit)) {
        model_.error(site.position(),
                     "SetTimer: the limit " + quoted(limit) + " is not a whole number" + site.via);
    }
    // A semicolon would already have ended the SetTimer command in the handler line, so its tick
    // commands are separated by bars. "Hide a|Hide b" becomes "Hide a;Hide b" and is then checked
    // as an ordinary line.
    std::replace(args.begin(), args.end(), '|', ';');
    inner.via = " (in the tick command of timer " + quoted(timer) + ")";
    checkCommands(args, inner);
}

void LineChecker::checkSendEvent(const std::string& args, const LineSite& site) {
    std::string word;
    std::string rest;
    splitEventArguments(args, word, rest);
    // An unknown event hides the remark about the words after it, so one SendEvent gives at most
    // one finding.
    if (!isEventWord(word)) {
        model_.error(site.position(), "SendEvent: unknown event " + quoted(word) +
                                          " (Submit, Esc, PgDn, PgUp, Dn, Up, Left, Right)" + site.via);
    } else if (!rest.empty() && rest != "TOTAL") {
        model_.warning(site.position(),
                       "SendEvent: " + quoted(rest) +
                           " after the event is ignored; only TOTAL, in capitals, means something" +
                           site.via);
    }
}

void LineChecker::checkPlaySfx(const std::string& args, const LineSite& site) {
    // The branches exclude each other, so one call gives at most one finding. The last one is
    // reached for a file that can be used but was found under a name in other letter case, which
    // is why it is a warning and not an error.
    const FileCheck found = model_.files().soundEffect(args);
    if (found.status == FileCheck::Status::Missing) {
        model_.error(site.position(), "PlaySfx: the sound effect " + quoted(args) + " does not open" +
                                          (found.why.empty() ? "" : " (" + found.why + ")") +
                                          ownNameHint(args, "PlaySfx") + site.via);
    } else if (found.status == FileCheck::Status::Outside) {
        model_.error(site.position(), "PlaySfx: the sound effect " + quoted(args) +
                                          " leads outside the magazine folder; the player does not open it" +
                                          site.via);
    } else if (found.status == FileCheck::Status::Undecodable) {
        const std::string said = found.libraryMessages.empty() ? "" : " (" + found.libraryMessages + ")";
        model_.error(site.position(),
                     "PlaySfx: the sound effect " + quoted(args) + " does not decode" + said + site.via);
    } else if (!found.foundAs.empty()) {
        model_.warning(site.position(), "PlaySfx: " + quoted(args) + " opens " + quoted(found.foundAs) +
                                            ", whose name differs in letter case" + site.via);
    }
}

void LineChecker::checkPlayTrack(const std::string& args, const LineSite& site) {
    // The name must match exactly. The loop below only adds help to the error, and names every
    // track that differs from the argument in letter case alone.
    if (model_.files().isTrack(args)) return;
    std::string message = "PlayTrack: no track is named " + quoted(args) + ownNameHint(args, "PlayTrack");
    for (const std::string& track : model_.files().tracks()) {
        if (sameIgnoringCase(track, args)) message += "; the track is named " + quoted(track);
    }
    model_.error(site.position(), message + site.via);
}

// Must run after all lines are checked, because a use may come before the SetTimer that creates
// its timer. The warnings follow the order in which the uses were met.
void LineChecker::reportUnknownTimers() {
    const std::vector<std::string> created(createdTimers_.begin(), createdTimers_.end());
    for (const TimerUse& use : timerUses_) {
        if (createdTimers_.count(use.timer) != 0) continue;
        std::string message =
            use.command + ": no SetTimer of the document creates a timer named " + quoted(use.timer);
        // The nearest name is looked up among the created timers only, so the suggestion is always
        // a timer that some SetTimer in the document names.
        const std::string nearest = nearestName(use.timer, created);
        message += nearest.empty() ? ", and none creates any timer, so this does nothing"
                                   : ", so this does nothing; the nearest name is " + quoted(nearest);
        model_.warning(use.site.position(), message + use.site.via);
    }
}

}  // namespace quintora
