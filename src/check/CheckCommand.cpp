#include "check/CheckCommand.h"

#include <limits>

#include "check/DocumentChecker.h"
#include "script/DocumentLoader.h"

namespace quintora {

int runCheckCommand(std::FILE* out, const std::vector<Finding>& before) {
    std::vector<Finding> findings = before;
    const std::vector<Finding> document = checkDocumentFile(kDocumentPath, documentDisplayName());
    findings.insert(findings.end(), document.begin(), document.end());
    printFindings(findings, out, std::numeric_limits<std::size_t>::max());
    return hasError(findings) ? kExitCheckErrors : kExitCheckClean;
}

}  // namespace quintora
