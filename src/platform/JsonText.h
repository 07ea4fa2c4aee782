// Text written into the small JSON documents the player makes for its browser page (the exported page's
// manifest, the archive page's unpacking report).
#pragma once

#include <string>

namespace quintora {

// `text` as a JSON string literal: quotes and backslashes escaped, control characters as \u escapes, every
// other byte as it is (file names go through unchanged, so the page asks for exactly the name written).
std::string jsonString(const std::string& text);

}  // namespace quintora
