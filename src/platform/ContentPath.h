// Content files are named the way the documents were written for Windows: backslashes as separators and
// letter case that need not match the file on disk. Every open of a content file goes through here.
#pragma once

#include <string>

namespace quintora {

// The path to open for `path` as written: backslashes become slashes; when that exact path does not
// exist, each component is matched against its folder without regard to ASCII letter case (the first
// match in name order wins). A path that matches nothing comes back with its slashes converted, so that
// the open fails as it would have. Callers keep keying their caches on the text as written.
std::string resolveContentPath(const std::string& path);

}  // namespace quintora
