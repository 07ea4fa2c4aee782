/*
 * Joins the findings handed in with those from loading and checking the document afresh, prints
 * them in the chosen form, and turns the presence of an error into the exit code.
 */
#include "check/CheckCommand.h"

#include <limits>

#include "check/DocumentChecker.h"
#include "check/ItemList.h"
#include "script/DocumentLoader.h"

namespace quintora {

int runCheckCommand(std::FILE* out, const CheckOptions& options, const std::vector<Finding>& before,
                    const std::string& documentName) {
    std::vector<Finding> findings = before;
    const std::vector<Finding> document =
        checkDocumentFile(kDocumentPath, documentName.empty() ? documentDisplayName() : documentName);
    // Appended before printing, so that one array or list, and the exit code, covers both sources.
    findings.insert(findings.end(), document.begin(), document.end());
    if (options.format == CheckOptions::Format::Json) {
        std::fprintf(out, "%s\n", findingsAsJson(findings).c_str());
        std::fflush(out);
    } else {
        // The largest size_t as the limit, so that no finding is cut from the output.
        printFindings(findings, out, std::numeric_limits<std::size_t>::max());
    }
    if (options.listItems) printItemList(kDocumentPath, out);
    return hasError(findings) ? kExitCheckErrors : kExitCheckClean;
}

}  // namespace quintora
