#include "check/CheckCommand.h"

#include <limits>

#include "check/DocumentChecker.h"
#include "script/DocumentLoader.h"

namespace quintora {

int runCheckCommand(std::FILE* out) {
    const std::vector<Finding> findings = checkDocumentFile(kDocumentPath, documentDisplayName());
    printFindings(findings, out, std::numeric_limits<std::size_t>::max());
    return hasError(findings) ? kExitCheckErrors : kExitCheckClean;
}

}  // namespace quintora
