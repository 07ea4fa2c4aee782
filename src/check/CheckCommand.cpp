#include "check/CheckCommand.h"

#include <limits>

#include "check/DocumentChecker.h"
#include "script/DocumentLoader.h"

namespace quintora {

int runCheckCommand(std::FILE* out, const std::vector<Finding>& before, const std::string& documentName) {
    std::vector<Finding> findings = before;
    const std::vector<Finding> document =
        checkDocumentFile(kDocumentPath, documentName.empty() ? documentDisplayName() : documentName);
    findings.insert(findings.end(), document.begin(), document.end());
    printFindings(findings, out, std::numeric_limits<std::size_t>::max());
    return hasError(findings) ? kExitCheckErrors : kExitCheckClean;
}

}  // namespace quintora
