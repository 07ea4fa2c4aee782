// A magazine given as a zip archive on the command line: recognised by its first bytes, opened as the
// content source of the whole run, its refused entries turned into the checker's findings.
#pragma once

#include <string>
#include <vector>

#include "check/Finding.h"

namespace quintora {

// Whether `magazine` is a regular file that starts as a zip archive does.
bool isZipFile(const std::string& magazine);

// Makes the archive at `path` the source of every content file and enters its private folder, so that
// nothing of the folder the archive sits in is reached. False with a one-line reason when the archive is
// unreadable or holds no magazine. `refused` gets a warning for each entry left out, naming the entry;
// `root` the magazine's top folder in the archive ("" or "Issue 12/"), before the names the checker gives.
bool useArchiveMagazine(const std::string& path, std::vector<Finding>& refused, std::string& root,
                        std::string& whyNot);

}  // namespace quintora
