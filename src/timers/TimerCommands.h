// The five timer commands of the registry, named as documents write them. Each has the CommandHandler
// signature (scene/Command.h) and ignores the position and sender; all act on timerList().
//
// Words: a word ends at the first space and the spaces right after it are skipped too; a text that
// begins with a space gives an empty word and loses only that one space.
#pragma once

#include <string>

#include "scene/Vec3.h"

namespace quintora {

class Item;

// Splits the first word (as above) off `text`, leaving the rest in `text`.
std::string takeTimerWord(std::string& text);

namespace commands {

// "name period limit tick": creates the timer, or gives an existing one the new period, limit and tick
// command and restarts it. Every "|" of the tick command becomes ";". A period or limit that is not a
// number counts as 0. Always true.
bool SetTimer(std::string args, Vec3 position, Item* sender);

// "name" (the whole text): restarts the timer with its settings. True when the timer exists.
bool ResetTimer(std::string args, Vec3 position, Item* sender);

// "name command": the command the next run starts with, taken as written. True when the timer exists.
bool SetTimerInit(std::string args, Vec3 position, Item* sender);

// "name command": the command the next run ends with, taken as written. True when the timer exists.
bool SetTimerEnd(std::string args, Vec3 position, Item* sender);

// "name" (the whole text): takes the timer out, runs its end command, destroys it. True when it existed.
bool KillTimer(std::string args, Vec3 position, Item* sender);

}  // namespace commands

}  // namespace quintora
