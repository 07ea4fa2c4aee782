// The macro engine: runs command text (commands separated by ";") through the command registry and the
// macro table, expanding macro placeholders. Every handler line and timer command ends up here.
// Main thread only; re-entrant (a command may run further lines before it returns).
#pragma once

#include <string>

#include "scene/Command.h"
#include "scene/Vec3.h"

namespace quintora {

class Item;

// How deep lines may nest (a macro running a macro, an event handler sending an event ...). A line that
// would run deeper runs nothing and gives false, and the outermost line that led to it is abandoned: a
// macro or handler that calls itself would otherwise recurse, or fan out, without end.
inline constexpr int kMaxCommandNesting = 64;

// Runs every command of `line` left to right: the registered handler of its name, then the macro of its
// name. Returns the OR of their results; false for a line that runs nothing. An outermost line and all
// it leads to run at most a million commands and produce at most 16 MB of macro text, and all lines
// together run for at most a quarter of each second (WorkBudget); past that the rest of the line is dropped
// as at the nesting bound, and a line on standard error says where.
bool runCommandLine(CommandLine line, Vec3 position, Item* sender);

// `text` with "{0}" replaced by the first word of `args`, "{1}" by the second and so on (the eleventh
// word's placeholder is "{:}", the character after "9"). Runs of spaces separate words; each space at
// the very start of `args` gives an empty word. Placeholders without a word stay as they are. Replacement
// goes word by word over the text so far, so placeholders inside words can grow it exponentially: a
// result past 16 MB gives the empty string instead.
std::string expandMacro(std::string text, std::string args);

// Makes runCommandLine the runner behind runCommands and runUnattached (scene/Command.h).
void installCommandEngine();

}  // namespace quintora
