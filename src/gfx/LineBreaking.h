// Word breaking of text visuals, shared by the fonts of every build: the measuring is the font's own.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quintora {

// The lines `utf8` breaks into for a layout `width` px wide, each line's width told by `measure`: at
// explicit line breaks ("\r\n" or "\n"), and at spaces where the next word would pass the width; tabs
// count as spaces, and a word wider than the layout stands alone on its line (the clip cuts it off).
std::vector<std::string> breakLines(const std::string& utf8, int width,
                                    const std::function<int(const std::string&)>& measure);

}  // namespace quintora
