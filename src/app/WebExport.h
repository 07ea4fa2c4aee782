// `quintora --export-web OUT [MAGAZINE]`: the installed browser player and a magazine in one folder that
// any static web server serves as it is (no special headers: the page uses no shared memory).
#pragma once

#include <string>

namespace quintora {

// The browser player installed with this program: share/quintora/web beside the program's bin folder.
std::string installedWebPlayer();

// Copies the player from `player` into the new or empty folder `out`, and the magazine: a zip as
// out/magazine.zip, which the page plays by itself; a folder as the files its document reaches, with the
// manifest.json the page loads. Returns the exit code: 0, or 2 with a line on standard error.
int runWebExport(const std::string& out, const std::string& magazine, const std::string& player);

}  // namespace quintora
