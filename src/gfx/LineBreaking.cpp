#include "gfx/LineBreaking.h"

#include <algorithm>

namespace quintora {

std::vector<std::string> breakLines(const std::string& utf8, int width,
                                    const std::function<int(const std::string&)>& measure) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= utf8.size()) {
        std::size_t stop = utf8.find('\n', start);
        if (stop == std::string::npos) stop = utf8.size();
        std::string paragraph = utf8.substr(start, stop - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        std::replace(paragraph.begin(), paragraph.end(), '\t', ' ');

        std::string line;
        bool lineHasWord = false;
        std::size_t wordStart = 0;
        while (wordStart <= paragraph.size()) {
            std::size_t wordEnd = paragraph.find(' ', wordStart);
            if (wordEnd == std::string::npos) wordEnd = paragraph.size();
            const std::string word = paragraph.substr(wordStart, wordEnd - wordStart);
            std::string candidate = wordStart == 0 ? word : line + ' ' + word;
            if (!lineHasWord || word.empty() || measure(candidate) <= width) {
                line = std::move(candidate);
            } else {
                lines.push_back(line);
                line = word;
            }
            lineHasWord = lineHasWord || !word.empty();
            wordStart = wordEnd + 1;
        }
        lines.push_back(line);
        start = stop + 1;
    }
    return lines;
}

}  // namespace quintora
