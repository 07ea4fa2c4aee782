#include "check/Finding.h"

#include <algorithm>

namespace quintora {

std::string formatFinding(const Finding& finding) {
    const int line = finding.at.line > 0 ? finding.at.line : 1;
    const int column = finding.at.column > 0 ? finding.at.column : 1;
    return finding.file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
           (finding.severity == Finding::Severity::Error ? "error: " : "warning: ") + finding.message;
}

bool hasError(const std::vector<Finding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.severity == Finding::Severity::Error; });
}

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

std::string lowerCased(std::string text) {
    for (char& c : text) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return text;
}

void printFindings(const std::vector<Finding>& findings, std::FILE* out, std::size_t cap) {
    const std::size_t shown = std::min(cap, findings.size());
    for (std::size_t i = 0; i < shown; ++i) std::fprintf(out, "%s\n", formatFinding(findings[i]).c_str());
    if (shown < findings.size()) {
        const std::size_t rest = findings.size() - shown;
        std::fprintf(out, "... and %zu more finding%s (quintora --check lists them all)\n", rest,
                     rest == 1 ? "" : "s");
    }
    std::fflush(out);
}

}  // namespace quintora
