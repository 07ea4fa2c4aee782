// One thing the content checker found in a magazine, in the form compilers use
// (FILE:LINE:COLUMN: error|warning: message) so that editors and terminals can jump to it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/XmlSourceMap.h"

namespace quintora {

struct Finding {
    enum class Severity { Warning, Error };
    std::string file;  // as given relative to the magazine folder
    XmlPosition at;
    Severity severity = Severity::Error;
    std::string message;
    std::size_t more = 0;  // for the closing finding of a kind the checker lists only in part: the rest
};

// "FILE:LINE:COLUMN: error: message" (unknown positions print as line and column 1).
std::string formatFinding(const Finding& finding);

bool hasError(const std::vector<Finding>& findings);

// The findings as one JSON array of objects with "file", "line", "column" (numbers, unknown positions as
// 1), "severity" ("error" or "warning") and "message", for editors. Strings are escaped as JSON wants,
// and bytes that are not UTF-8 (a Windows-1252 name in the document) become U+FFFD.
std::string findingsAsJson(const std::vector<Finding>& findings);

// How messages quote what the document wrote: 'name'.
std::string quoted(const std::string& text);

// ASCII lower case, for suggestions of names that differ only in letter case.
std::string lowerCased(std::string text);

// Writes one line per finding; past `cap` lines, one more that counts the findings left out (a closing
// finding by the findings it stands for).
void printFindings(const std::vector<Finding>& findings, std::FILE* out, std::size_t cap);

}  // namespace quintora
