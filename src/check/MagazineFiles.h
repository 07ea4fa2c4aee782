// The files of the magazine in the working directory that its document can reach: what a copy of the
// magazine for the browser must hold.
#pragma once

#include <string>
#include <vector>

namespace quintora {

// Paths relative to the magazine folder, as the content path rules find them, in byte order: the
// document, then every file the checker's walk meets (pictures, texts, sound effects, Execute's files,
// the cursor, the music folder's files). Names that open nothing or lead out of the folder are left out;
// empty when the document does not load.
std::vector<std::string> magazineFiles();

}  // namespace quintora
