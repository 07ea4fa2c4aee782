// The player's built-in commands: the script's own, the scene's and the sound's, registered in start-up
// order. The desktop player and the web page both fill their registry here.
#pragma once

namespace quintora {

// Fills the command registry with every built-in command, in start-up order, and installs the macro engine
// as the runner of handler lines.
void registerPlayerCommands();

}  // namespace quintora
