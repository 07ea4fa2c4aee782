// Word breaking of text visuals, shared by the fonts of every build: the measuring is the font's own.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quintora {

// What keeps breaking bounded for any text: only the first `maxLines` lines are made; a line of more than
// `maxLineBytes` bytes counts as wider than any layout and is never measured; and `joinSlack` bounds how
// much a line's width may differ from the sum of its parts' widths (the overhang and kerning at a join).
struct LineBreakLimits {
    std::size_t maxLines = static_cast<std::size_t>(-1);
    std::size_t maxLineBytes = static_cast<std::size_t>(-1);
    long long joinSlack = 0;
};

// The lines `utf8` breaks into for a layout `width` px wide, each line's width told by `measure`: at
// explicit line breaks ("\r\n" or "\n"), and at spaces where the next word would pass the width; tabs
// count as spaces, and a word wider than the layout stands alone on its line (the clip cuts it off).
// Each word is measured once and a whole line only near the layout's edge, so a paragraph of thousands
// of words costs no more than its length.
std::vector<std::string> breakLines(const std::string& utf8, int width,
                                    const std::function<int(const std::string&)>& measure,
                                    const LineBreakLimits& limits);

}  // namespace quintora
