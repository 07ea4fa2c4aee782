// The command checks. Arguments are split by the commands' own functions; the table of Change fields
// follows Change's.
#include "check/LineChecker.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <limits>
#include <string_view>

#include "check/Spelling.h"
#include "platform/CharConv.h"
#include "scene/SceneCommands.h"
#include "script/MacroEngine.h"
#include "script/SystemCommands.h"
#include "timers/TimerCommands.h"

namespace quintora {

// Selects the branch of checkBuiltin that judges a command's arguments; commands that share a
// value share the rules.
enum class LineChecker::Check : unsigned char {
    Nothing,         // no arguments that can be wrong
    ItemName,        // Activate, Hide
    ActivateSingle,  // a child, and maybe its container
    Change,
    TimerCommand,  // SetTimer, SetTimerInit, SetTimerEnd: a timer and the command it runs
    TimerName,     // KillTimer, ResetTimer: only a timer, judged once every SetTimer is known
    SendEvent,
    PlaySfx,
    PlayTrack,
    Execute,
};

namespace {

// The built-in commands in the start-up's order, each with what its arguments are checked for: one look
// into a short table per distinct command of a line, with nothing copied.
struct Builtin {
    std::string_view name;
    LineChecker::Check check;
};
using Check = LineChecker::Check;
// The empty name stands for an empty command, as between two semicolons, and for one that begins
// with a space, whose name part is empty too. Its entry keeps both from being reported as unknown.
constexpr Builtin kBuiltins[] = {
    {"", Check::Nothing},
    {"PlayTrack", Check::PlayTrack},
    {"PlaySfx", Check::PlaySfx},
    {"ExitApp", Check::Nothing},
    {"Activate", Check::ItemName},
    {"ActivateSingle", Check::ActivateSingle},
    {"Hide", Check::ItemName},
    {"PauseTrack", Check::Nothing},
    {"PrevTrack", Check::Nothing},
    {"NextTrack", Check::Nothing},
    {"Change", Check::Change},
    {"SetTimer", Check::TimerCommand},
    {"ResetTimer", Check::TimerName},
    {"SetTimerInit", Check::TimerCommand},
    {"SetTimerEnd", Check::TimerCommand},
    {"KillTimer", Check::TimerName},
    {"SendEvent", Check::SendEvent},
    {"Execute", Check::Execute},
    {"ScanSubmittable", Check::Nothing},
};

// Compares exactly, letter case included, and returns null for a name that is not built in; the
// pointer leads into the static table and stays valid.
const Builtin* builtinNamed(std::string_view name) {
    for (const Builtin& builtin : kBuiltins) {
        if (builtin.name == name) return &builtin;
    }
    return nullptr;
}

// Bounds how deep one chain of macro calls is followed, and with it the recursion between
// checkCommand and checkMacroCall.
constexpr int kMaxMacroDepth = 16;
// Macro calls followed for one handler line: enough for any sensible nesting, and a bound for macros
// that call themselves with ever new words.
constexpr int kMaxExpansionsPerLine = 32;

// Lower-casing never changes the length, so unequal sizes settle the answer before any copy is
// made.
bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && lowerCased(a) == lowerCased(b);
}

// A decimal number and nothing else: optional sign, digits with an optional point, optional exponent.
bool isNumber(const std::string& text) {
    // One digit on either side of the point is enough: "5." and ".5" pass, while ".", "+" and "1e"
    // fail. The last test refuses anything left over, such as the "px" of "10px".
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    std::size_t digits = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at, ++digits;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at, ++digits;
    }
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
    // The sign is taken off here and put back at the end, so that an out-of-range value gets it as
    // well: -1e999 becomes minus infinity.
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t from = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    double value = 0;
    const auto [end, error] = parseDouble(text.data() + from, text.data() + text.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // The sign of the exponent tells the two range errors apart: 1e-999 gives 0 and 1e999
        // gives infinity. isNumber guarantees a character after the "e", so reading it is within
        // the text.
        const std::size_t e = text.find_first_of("eE");
        value =
            (e != std::string::npos && text[e + 1] == '-') ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

bool isInteger(const std::string& text) {
    // Skips a sign if there is one; the test that follows then refuses an empty text and a sign
    // standing alone, which all_of over no characters would accept.
    std::size_t at = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    return at < text.size() &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Only the start of the name counts: "width" passes as "w" and "sxy" as "sx", while "s" alone
// fails because no two-letter name equals it.
bool isChangeField(const std::string& field) {
    if (field.empty()) return false;
    if (std::string("xywh").find(field[0]) != std::string::npos) return true;
    static const char* const kTwoLetter[] = {"sx", "sy", "ox", "oy", "cx", "cy", "cr", "cg", "cb", "ca"};
    return std::any_of(std::begin(kTwoLetter), std::end(kTwoLetter),
                       [&field](const char* f) { return field.compare(0, 2, f) == 0; });
}

// What to add to "no item is named X" when X is really the command's own name.
std::string ownNameHint(std::string_view args, std::string_view command) {
    // Works because checkCommand hands over the whole command as its arguments when it holds no
    // space, so a bare "Hide" arrives with the argument "Hide".
    return args == command ? " (a command without arguments passes its own name)" : "";
}

}  // namespace

// The array is built on the first call and lives as long as the program, so the span and its views
// stay valid. The names keep the table's order, with the empty one included.
std::span<const std::string_view> builtinCommandNames() {
    static const auto names = [] {
        std::array<std::string_view, std::size(kBuiltins)> all;
        std::transform(std::begin(kBuiltins), std::end(kBuiltins), all.begin(),
                       [](const Builtin& builtin) { return builtin.name; });
        return all;
    }();
    return names;
}

// Hands out views into the line, empty commands included, but none after a final semicolon: "A;"
// gives just "A", and "A;;B" gives "A", "" and "B".
bool CommandSplitter::next(std::string_view& command) {
    // A moving start, as the macro engine walks the line: nothing of the rest is copied.
    if (start_ >= line_.size()) return false;
    const std::size_t semicolon = line_.find(';', start_);
    if (semicolon == std::string_view::npos) {
        command = line_.substr(start_);
        start_ = line_.size();
        return true;
    }
    command = line_.substr(start_, semicolon - start_);
    // Spaces after a semicolon are dropped only when the command before it was not empty: "A;  B"
    // gives "A" and "B", but ";  B" gives "" and "  B", whose name then reads as empty.
    const bool skipSpaces = semicolon > start_;
    start_ = semicolon + 1;
    if (skipSpaces) {
        while (start_ < line_.size() && line_[start_] == ' ') ++start_;
    }
    return true;
}

DistinctCommands::DistinctCommands(std::string_view line)
    : line_(line), splitter_(line), lastStart_(&arena_) {}

// Returns each command at its first appearance and passes over the later ones. A repeat gives the
// distance to its previous start, which skipRepeats tries as the period of a longer repetition, so
// that a huge line of repeated commands is not split piece by piece.
bool DistinctCommands::next(std::string_view& command) {
    while (splitter_.next(command)) {
        // Pointer subtraction gives the offset, which holds because the splitter returns views
        // into this same line, even for an empty command.
        const auto start = static_cast<std::size_t>(command.data() - line_.data());
        const auto [seen, first] = lastStart_.try_emplace(command, start);
        if (first) return true;
        // At least 1, since a later command starts further on; skipRepeats divides by it.
        const std::size_t period = start - seen->second;
        seen->second = start;
        // Bytes below comparedUpTo_ have already been compared, and comparing them again at each
        // repeat inside that stretch would make long lines slow.
        if (start >= comparedUpTo_) skipRepeats(start, period);
    }
    return false;
}

// In "A;B;A;B;A;B;C" the second A starts at 4 with period 4. The bytes match up to 12, where C
// stands against A, which makes two periods. As the second ends exactly on the mismatch, one is
// given up, and splitting resumes at 8.
void DistinctCommands::skipRepeats(std::size_t start, std::size_t period) {
    // The first byte from `start` on that differs from the byte a period before it, compared in blocks.
    constexpr std::size_t kBlock = 4096;
    const char* const text = line_.data();
    const std::size_t size = line_.size();
    // Everything before `start` lies at least one period deep, so looking back by a period never
    // leaves the line.
    std::size_t matched = start;
    while (matched < size) {
        // The last block is cut to what remains, so the comparison stops at the end of the line.
        const std::size_t block = std::min(kBlock, size - matched);
        if (std::memcmp(text + matched, text + matched - period, block) != 0) {
            matched = static_cast<std::size_t>(
                std::mismatch(text + matched, text + matched + block, text + matched - period).first - text);
            break;
        }
        matched += block;
    }
    comparedUpTo_ = matched;
    // Splitting from `start` walks each repeated period exactly as it walked the one before, so every
    // command in it was seen, and the period's end is again where a command starts. The byte at that
    // end must repeat too (it decides where the spaces after a ";" stop), unless the line ends there.
    std::size_t periods = (matched - start) / period;
    if (periods > 0 && matched < size && start + periods * period == matched) --periods;
    // With no full period the splitter stays where it is, just past the repeated command.
    if (periods > 0) splitter_.resumeAt(start + periods * period);
}

// Keeps repeats and order, unlike DistinctCommands, because checkMacroCall pairs two results by
// index. The copies also let the text split be a temporary, as an expanded macro is.
std::vector<std::string> splitCommands(std::string_view line) {
    std::vector<std::string> commands;
    CommandSplitter splitter(line);
    for (std::string_view command; splitter.next(command);) commands.emplace_back(command);
    return commands;
}

// A placeholder is a brace, one character from '0' upwards and a closing brace, so "{1}" and "{a}"
// count but "{ }" does not. The search goes on one byte after a failed brace, which finds the one
// inside "{{1}".
bool holdsPlaceholder(std::string_view text) {
    for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
        if (at + 2 < text.size() && text[at + 2] == '}' && static_cast<unsigned char>(text[at + 1]) >= '0') {
            return true;
        }
    }
    return false;
}

int countWords(std::string_view args) {
    // The words takeTimerWord would take one after the other, counted in one pass.
    int words = 0;
    std::size_t at = 0;
    while (at < args.size()) {
        ++words;
        const std::size_t space = args.find(' ', at);
        if (space == std::string_view::npos) break;
        // A run of spaces after a word separates once, but a space where a word should start
        // counts as an empty word: "a  b" has two words, " a" has two, and "a " has one.
        at = space == at ? at + 1 : args.find_first_not_of(' ', space);
    }
    return words;
}

LineChecker::LineChecker(MagazineModel& model) : model_(model) {}

// The entry for one handler line, which refills the expansion budget. Nested texts go through
// checkCommands instead, so that macros and timer commands inside the line draw on the same
// budget.
void LineChecker::checkLine(std::string_view line, const LineSite& site) {
    expansionsLeft_ = kMaxExpansionsPerLine;
    checkCommands(line, site);
}

void LineChecker::checkCommands(std::string_view line, const LineSite& site) {
    // A command written again in the same line finds what it found the first time, at the same place,
    // so each distinct command is checked once.
    DistinctCommands commands(line);
    for (std::string_view command; commands.next(command);) checkCommand(command, site);
}

// Splits off the name and sends the command to the checks for the built-in, the macro or both when
// the name is shared; only a name that is neither becomes an error. The recursion passes here
// again for commands inside macros and timers.
void LineChecker::checkCommand(std::string_view command, const LineSite& site) {
    if (holdsPlaceholder(command)) return;  // only a call can say what it means
    const std::size_t space = command.find(' ');
    const std::string_view name = command.substr(0, space);
    // Without a space the arguments are the whole command, not an empty text; ownNameHint relies
    // on this.
    const std::string_view args = space == std::string_view::npos ? command : command.substr(space + 1);

    const Builtin* const builtin = builtinNamed(name);
    const bool macro = model_.macro(name) != nullptr;
    if (builtin != nullptr) checkBuiltin(builtin->check, name, args, site);
    if (macro) {
        // At depth 0 the call stands in the onLoad text itself, so a call nested in another macro
        // does not repeat the warning. A name that is also built in still does something at load
        // and is left out.
        if (site.inLoad && site.depth == 0 && builtin == nullptr) {
            model_.warning(site.position(), "onLoad runs before the document's macros are defined, so " +
                                                quoted(std::string(name)) +
                                                " does nothing when the document loads");
        }
        checkMacroCall(name, args, site);
    }
    if (builtin != nullptr || macro) return;

    // Filled at the first unknown command and reused, so a document without one pays nothing.
    // Macros have to be in the model by then to be suggested.
    if (suggestions_.empty()) {
        for (const Builtin& known : kBuiltins) {
            if (known.name.empty()) continue;
            const std::string spelled(known.name);
            suggestions_.emplace(lowerCased(spelled), quoted(spelled));
        }
        for (const auto& [known, definition] : model_.macros()) {
            suggestions_.emplace(lowerCased(known), "the macro " + quoted(known));
        }
    }
    const std::string written(name);
    std::string message = "unknown command " + quoted(written) + site.via;
    // Names are looked up by their lower-case form, and several can share one: "playsfx" finds
    // 'PlaySfx' and also a macro spelled "PLAYSFX", and each adds its own question.
    const auto [first, last] = suggestions_.equal_range(lowerCased(written));
    for (auto it = first; it != last; ++it) message += "; did you mean " + it->second + "?";
    model_.error(site.position(), message);
}

// Follows one call by expanding the macro with its arguments and checking the commands that depend
// on them. The caller has made sure that the macro exists, since the lookup is dereferenced at
// once.
void LineChecker::checkMacroCall(std::string_view name, std::string_view args, const LineSite& site) {
    MacroModel& macro = *model_.macro(name);
    // Recorded before the limits below can return, so the largest word count also covers calls
    // that are not followed.
    macro.mostWords = std::max(macro.mostWords, countWords(args));
    if (site.depth >= kMaxMacroDepth) return;
    if (expansionsLeft_ <= 0) return;
    // Identifies a call by all that can change its findings here: macro, arguments, origin and
    // sender. A missing sender is written as a line break, which keeps it apart from an item whose
    // name is empty.
    std::string key(name);
    key += '\n';
    key += args;
    key += '\n' + std::to_string(site.origin) + '\n' +
           (site.sender != nullptr ? site.sender->name : std::string("\n"));
    // A call already expanded is not followed again, which also ends a macro that calls itself
    // with the same words. It returns before the budget is touched, so repeats cost nothing.
    if (!expanded_.insert(key).second) return;
    --expansionsLeft_;

    // The macro's lines without placeholders are checked once, where it is defined.
    const std::vector<std::string> raw = splitCommands(macro.text);
    const std::vector<std::string> expanded = splitCommands(expandMacro(macro.text, std::string(args)));
    // Commands are paired by index, so both splits must agree. A last command that expands to
    // nothing, for example, vanishes from the second split; the call is then left unchecked rather
    // than matched wrongly.
    if (raw.size() != expanded.size()) return;
    LineSite inner = site;
    inner.depth = site.depth + 1;
    // Replaces the outer note instead of adding to it, so a message names the innermost macro
    // while its position is still that of the calling line.
    inner.via = " (in macro " + quoted(std::string(name)) + ")";
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (holdsPlaceholder(raw[i])) checkCommand(expanded[i], inner);
    }
}

// Passes owned strings to the checks that need them and leaves the views to the others. The timer
// names of KillTimer and ResetTimer are only collected here and are judged in reportUnknownTimers.
void LineChecker::checkBuiltin(Check check, std::string_view name, std::string_view args,
                               const LineSite& site) {
    switch (check) {
        case Check::Nothing:
            break;
        case Check::ItemName:
            checkItemName(args, name, site);
            break;
        case Check::ActivateSingle:
            checkActivateSingle(args, site);
            break;
        case Check::Change:
            checkChange(std::string(args), site);
            break;
        case Check::TimerCommand:
            checkTimerCommand(std::string(name), std::string(args), site);
            break;
        case Check::TimerName:
            // The whole argument text is taken as the timer's name, spaces included. It is copied
            // because the views may lead into an expanded macro that is gone before the timers are
            // judged.
            timerUses_.push_back(TimerUse{std::string(name), std::string(args), site});
            break;
        case Check::SendEvent:
            checkSendEvent(std::string(args), site);
            break;
        case Check::PlaySfx:
            checkPlaySfx(std::string(args), site);
            break;
        case Check::PlayTrack:
            checkPlayTrack(std::string(args), site);
            break;
        case Check::Execute: {
            const std::string file(args);
            model_.files().executable(file);
            checkExecute(file, site);
            break;
        }
    }
}

// Reports only a path that leaves the magazine folder; a file that is merely missing gives no
// finding.
void LineChecker::checkExecute(const std::string& args, const LineSite& site) {
    if (locateContentFile(args).status == FileCheck::Status::Outside) {
        model_.error(site.position(), "Execute: " + quoted(args) +
                                          " leads outside the magazine folder; the player does not open it" +
                                          site.via);
    }
}

// Shared by Activate, Hide, Change and some forms of ActivateSingle, with `command` opening the
// message and feeding the hint about a command's own name.
void LineChecker::checkItemName(std::string_view name, std::string_view command, const LineSite& site) {
    if (model_.bears(name)) return;
    model_.error(site.position(), std::string(command) + ": no item is named " + quoted(std::string(name)) +
                                      ownNameHint(name, command) + site.via);
}

void LineChecker::checkActivateSingle(std::string_view args, const LineSite& site) {
    // Decides between the two forms. The search starts at the second character, so a leading space
    // alone does not make " a" a pair of names.
    if (args.find(' ', 1) != std::string_view::npos) {
        const std::size_t space = args.find(' ');
        const std::string_view child = args.substr(0, space);
        // The child is the first word and the container all that follows the spaces, so "a  b c"
        // asks for child "a" in container "b c".
        const std::size_t rest = args.find_first_not_of(' ', space);
        const std::string_view container =
            rest == std::string_view::npos ? std::string_view() : args.substr(rest);
        if (!model_.bears(container)) {
            checkItemName(container, "ActivateSingle", site);
        } else if (!model_.hasChildOf(container, child)) {
            model_.error(site.position(), "ActivateSingle: " + quoted(std::string(container)) +
                                              " has no direct child named " + quoted(std::string(child)) +
                                              site.via);
        }
        return;
    }
    // When the item that runs the handler is not known, all that can be checked is that some item
    // bears the name. A known sender that is null means a timer, which has no children to look
    // among.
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
                                          " has no direct child named " + quoted(std::string(args)) +
                                          ownNameHint(args, "ActivateSingle") + site.via);
    }
}

// Judges item, field, operator and bounds separately, so that one command can yield several
// findings and an author sees them together.
void LineChecker::checkChange(const std::string& args, const LineSite& site) {
    const auto [item, field, operation, lower, upper] = changeArguments(args);
    checkItemName(item, "Change", site);
    if (!isChangeField(field)) {
        model_.error(site.position(), "Change: unknown field " + quoted(field) +
                                          " (x, y, w, h, sx, sy, ox, oy, cx, cy, cr, cg, cb, ca)" + site.via);
    }
    // The test for emptiness comes first because the next one reads the first character. The
    // number is judged only after a known operator: "=-5" is "=" with -5, while "5" fails as an
    // operator.
    if (operation.empty() || std::string("*+-=").find(operation[0]) == std::string::npos) {
        model_.error(site.position(), "Change: unknown operator in " + quoted(operation) +
                                          " (one of *, +, - or = followed by a number)" + site.via);
    } else if (!isNumber(operation.substr(1))) {
        model_.error(site.position(), "Change: " + quoted(operation.substr(1)) +
                                          " after the operator is not a number" + site.via);
    }
    // An empty bound means that none was given, and it passes.
    for (const std::string& bound : {lower, upper}) {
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
    // A missing letter becomes a null character, which matches no field below, so short or unknown
    // names fall through to the return.
    const char first = field.empty() ? '\0' : field[0];
    const char second = field.size() > 1 ? field[1] : '\0';
    const bool colour =
        first == 'c' && std::string("rgba").find(second) != std::string::npos && second != '\0';
    const bool size = first == 'w' || first == 'h';
    const bool scale = first == 's' && (second == 'x' || second == 'y');
    // Positions, offsets and the fields cx and cy may take any value, so they are not judged
    // further.
    if (!colour && !size && !scale) return;
    const std::string what = colour ? "the colour channel " + field.substr(0, 2)
                             : size ? std::string("the size ") + first
                                    : "the scale " + field.substr(0, 2);
    const auto unusable = [&](double value) { return colour ? value < 0 || value > 255 : value < 0; };
    const char* const range = colour ? " (a channel holds 0 to 255 and keeps only the low byte)"
                                     : " (a negative value mirrors or hides the picture)";
    // Text that is not a number was already reported by checkChange and is passed over here.
    if (operation.size() > 1 && isNumber(operation.substr(1))) {
        const double value = numberValue(operation.substr(1));
        // Only "=" and "*" can be judged from the command alone; the result of "+" or "-" depends
        // on the value the field has at the time. "cr" with "=300" is reported because 300 is
        // above 255, "w" with "=-5" because it is negative.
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
    // Bounds are judged whatever the operator is: a lower bound of -10 on "w" allows a negative
    // width even when the change itself is harmless.
    for (const std::string& bound : {lower, upper}) {
        if (!bound.empty() && isNumber(bound) && unusable(numberValue(bound))) {
            model_.warning(site.position(), "Change: the bound " + bound + " lets " + what +
                                                " take a value that cannot work" + range + site.via);
        }
    }
}

// Takes `args` by value because each takeTimerWord removes a word from it, and what is left at the
// end is the command the timer runs.
void LineChecker::checkTimerCommand(const std::string& name, std::string args, const LineSite& site) {
    const std::string timer = takeTimerWord(args);
    if (name == "SetTimer") {
        // Creation is noted even when the period or limit is wrong, so that one mistake does not
        // also make each use of the timer look unknown.
        createdTimers_.insert(timer);
    } else {
        timerUses_.push_back(TimerUse{name, timer, site});
    }
    LineSite inner = site;
    // A timer runs its command without an item and not as part of onLoad. Setting senderKnown
    // beside the null sender is what makes ActivateSingle with one name an error there instead of
    // a plain name check.
    inner.sender = nullptr;
    inner.senderKnown = true;
    inner.inLoad = false;
    if (name != "SetTimer") {
        inner.via = " (in the " + std::string(name == "SetTimerInit" ? "init" : "end") +
                    " command of timer " + quoted(timer) + ")";
        checkCommands(args, inner);
        return;
    }
    // The order of these calls is the order of the words: "SetTimer clock 500 0 Hide a|Hide b"
    // gives timer "clock", period "500" and limit "0", and leaves "Hide a|Hide b".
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
    // Tick commands are separated by "|" because a ";" would already have ended the SetTimer on
    // its handler line. After the exchange they split like any other line.
    std::replace(args.begin(), args.end(), '|', ';');
    inner.via = " (in the tick command of timer " + quoted(timer) + ")";
    checkCommands(args, inner);
}

void LineChecker::checkSendEvent(const std::string& args, const LineSite& site) {
    std::string word;
    std::string rest;
    splitEventArguments(args, word, rest);
    // An unknown event is an error because nothing can come of it, while a stray word after a
    // known one only draws a warning. "TOTAL" is compared exactly, so "total" is reported.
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

// The failing states come first, so the warning about letter case appears only for a file that had
// none of them. At most one finding results from a call.
void LineChecker::checkPlaySfx(const std::string& args, const LineSite& site) {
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
    if (model_.files().isTrack(args)) return;
    std::string message = "PlayTrack: no track is named " + quoted(args) + ownNameHint(args, "PlayTrack");
    // Each track that differs only in letter case is added to the message, so two such files are
    // both named.
    for (const std::string& track : model_.files().tracks()) {
        if (sameIgnoringCase(track, args)) message += "; the track is named " + quoted(track);
    }
    model_.error(site.position(), message + site.via);
}

// Must run after the last line is checked: a KillTimer may stand before the SetTimer that creates
// its timer, and judging it earlier would give a false warning. The uses are not cleared, so a
// second call would report them again.
void LineChecker::reportUnknownTimers() {
    const std::vector<std::string> created(createdTimers_.begin(), createdTimers_.end());
    for (const TimerUse& use : timerUses_) {
        if (createdTimers_.count(use.timer) != 0) continue;
        std::string message =
            use.command + ": no SetTimer of the document creates a timer named " + quoted(use.timer);
        // An empty answer is read as "there are no timers at all" and picks the other wording.
        const std::string nearest = nearestName(use.timer, created);
        message += nearest.empty() ? ", and none creates any timer, so this does nothing"
                                   : ", so this does nothing; the nearest name is " + quoted(nearest);
        model_.warning(use.site.position(), message + use.site.via);
    }
}

}  // namespace quintora
