#include "gfx/LineBreaking.h"

#include <algorithm>
#include <limits>

namespace quintora {

// The width of a line with one more word is its width so far plus that of " word", give or take the
// join slack; the uncertainty of the running width grows by that much a word until an exact measure of
// the whole line resets it. Only a line whose bounds straddle the width is measured whole.
std::vector<std::string> breakLines(const std::string& utf8, int width,
                                    const std::function<int(const std::string&)>& measure,
                                    const LineBreakLimits& limits) {
    constexpr long long kTooWide = std::numeric_limits<int>::max();
    auto measured = [&](const std::string& text) {
        return text.size() > limits.maxLineBytes ? kTooWide : static_cast<long long>(measure(text));
    };
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= utf8.size() && lines.size() < limits.maxLines) {
        std::size_t stop = utf8.find('\n', start);
        if (stop == std::string::npos) stop = utf8.size();
        std::string paragraph = utf8.substr(start, stop - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        std::replace(paragraph.begin(), paragraph.end(), '\t', ' ');

        std::string line;
        long long lineWidth = 0;
        long long uncertainty = 0;
        bool lineHasWord = false;
        std::size_t wordStart = 0;
        while (wordStart <= paragraph.size() && lines.size() < limits.maxLines) {
            std::size_t wordEnd = paragraph.find(' ', wordStart);
            if (wordEnd == std::string::npos) wordEnd = paragraph.size();
            const std::string word = paragraph.substr(wordStart, wordEnd - wordStart);
            if (wordStart == 0) {
                line = word;
                lineWidth = measured(line);
                uncertainty = 0;
            } else {
                long long next = std::min(kTooWide, lineWidth + measured(" " + word));
                long long nextUncertainty = uncertainty + limits.joinSlack;
                bool fits = !lineHasWord || word.empty();
                if (!fits && line.size() + 1 + word.size() <= limits.maxLineBytes) {
                    if (next + nextUncertainty <= width) {
                        fits = true;
                    } else if (next - nextUncertainty <= width) {
                        next = measure(line + ' ' + word);
                        nextUncertainty = 0;
                        fits = next <= width;
                    }
                }
                if (fits) {
                    line += ' ';
                    line += word;
                    lineWidth = next;
                    uncertainty = nextUncertainty;
                } else {
                    lines.push_back(line);
                    line = word;
                    lineWidth = measured(line);
                    uncertainty = 0;
                }
            }
            lineHasWord = lineHasWord || !word.empty();
            wordStart = wordEnd + 1;
        }
        lines.push_back(line);
        start = stop + 1;
    }
    if (lines.size() > limits.maxLines) lines.resize(limits.maxLines);
    return lines;
}

}  // namespace quintora
