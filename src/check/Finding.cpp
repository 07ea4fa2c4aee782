/*
 * Turns findings into what a reader or an editor gets: compiler-style lines through printFindings
 * and formatFinding, or one JSON array through findingsAsJson, with hasError telling whether an
 * error is among them. The functions share no state and keep the order of the list they are given.
 * Text lines carry names byte for byte, while the JSON path runs each string through jsonString,
 * which escapes it and replaces bytes that are not UTF-8. quoted and lowerCased serve the code
 * that words the messages.
 */
#include "check/Finding.h"

#include <algorithm>

namespace quintora {

std::string formatFinding(const Finding& finding) {
    const int line = finding.at.line > 0 ? finding.at.line : 1;
    const int column = finding.at.column > 0 ? finding.at.column : 1;
    return finding.file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
           (finding.severity == Finding::Severity::Error ? "error: " : "warning: ") + finding.message;
}

namespace {

// The length of the well-formed UTF-8 sequence at `at`, or 0 when the byte there starts none.
std::size_t utf8Length(const std::string& text, std::size_t at) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // These bounds hold for the second byte only; later bytes take the plain 80 to BF range.
    // Narrowing them rejects overlong forms (E0 80 80, F0 80 80 80) and values above U+10FFFF (F4
    // 90 80 80).
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed, which also keeps the loop
    // below inside the string.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

std::string jsonString(const std::string& text) {
    std::string json = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c >= 0x80) {
            const std::size_t length = utf8Length(text, at);
            json += length == 0 ? std::string("\\uFFFD") : text.substr(at, length);
            // A bad byte is replaced alone and the scan resumes at the next one, so a valid
            // character right after it survives.
            at += length == 0 ? 1 : length;
            continue;
        }
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c == '\n') {
            json += "\\n";
        } else if (c == '\t') {
            json += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", c);
            json += escaped;
        } else {
            json += static_cast<char>(c);
        }
        ++at;
    }
    return json + "\"";
}

}  // namespace

std::string findingsAsJson(const std::vector<Finding>& findings) {
    std::string json = "[";
    for (const Finding& finding : findings) {
        // A size of 1 means that only the opening bracket is there, so the first object gets no
        // comma before it.
        json += json.size() == 1 ? "\n" : ",\n";
        json += "  {\"file\": " + jsonString(finding.file) +
                ", \"line\": " + std::to_string(finding.at.line > 0 ? finding.at.line : 1) +
                ", \"column\": " + std::to_string(finding.at.column > 0 ? finding.at.column : 1) +
                ", \"severity\": \"" + (finding.severity == Finding::Severity::Error ? "error" : "warning") +
                "\", \"message\": " + jsonString(finding.message) + "}";
    }
    return json + (findings.empty() ? "]" : "\n]");
}

bool hasError(const std::vector<Finding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.severity == Finding::Severity::Error; });
}

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

std::string lowerCased(std::string text) {
    // Done by hand instead of with tolower, so that the locale plays no part and bytes above 0x7F
    // stay as they are.
    for (char& c : text) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return text;
}

void printFindings(const std::vector<Finding>& findings, std::FILE* out, std::size_t cap) {
    const std::size_t shown = std::min(cap, findings.size());
    for (std::size_t i = 0; i < shown; ++i) std::fprintf(out, "%s\n", formatFinding(findings[i]).c_str());
    if (shown < findings.size()) {
        // A closing finding stands for `more` others: with a cap of 2 and four findings, the last
        // with more = 37, the rest is 1 + 37 = 38.
        std::size_t rest = 0;
        for (std::size_t i = shown; i < findings.size(); ++i)
            rest += findings[i].more > 0 ? findings[i].more : 1;
        std::fprintf(out, "... and %zu more finding%s (quintora --check lists them)\n", rest,
                     rest == 1 ? "" : "s");
    }
    std::fflush(out);
}

}  // namespace quintora
