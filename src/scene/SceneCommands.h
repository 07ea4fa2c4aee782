// The five commands that act on Items, with the CommandHandler signature, for the command registry to
// hold under these exact names; and findItem, the name lookup that every command naming an Item uses.
// Each sends its events with mousePos and returns true when it found its Item and acted.
#pragma once

#include <array>
#include <string>

#include "scene/Command.h"
#include "scene/Item.h"

namespace quintora {

// The Item named `name` (bytes compared exactly): first among the children of `sender`, then of each of
// its ancestors up to the top-level one, then in drawnItems, then in rootItems, each from the front.
// Null when nothing matches. `position` is not used.
Item* findItem(const std::string& name, Vec3 position, Item* sender);

// Change's five arguments (item, field, operation, lower and upper bound): split at runs of spaces,
// missing ones empty, text after the fifth ignored.
std::array<std::string, 5> changeArguments(const std::string& args);

namespace commands {

// "Activate name": shows the Item, sends it Activate and returns its activate().
bool Activate(std::string args, Vec3 position, Item* sender);

// "ActivateSingle child [container]": shows `child` among the children of the container (`sender` when
// there is only one word) and hides, with a Hide event each, its siblings of other names.
bool ActivateSingle(std::string args, Vec3 position, Item* sender);

// "Hide name": hides the Item and sends it Hide, hidden or not.
bool Hide(std::string args, Vec3 position, Item* sender);

// "Change item field op [lower [upper]]": applies op (*n, +n, -n, =n) to one numeric field or colour
// channel, then the bounds (the upper applied last).
bool Change(std::string args, Vec3 position, Item* sender);

// "ScanSubmittable [reverse]": moves submitTarget to the next (or previous) drawn Item with an onSubmit
// line, in drawnItems order.
bool ScanSubmittable(std::string args, Vec3 position, Item* sender);

}  // namespace commands

}  // namespace quintora
