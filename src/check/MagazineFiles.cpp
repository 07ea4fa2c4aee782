/*
 * Turns the names a document mentions into a sorted list of existing files under the working
 * directory, resolving each name before judging where it lies.
 */
#include "check/MagazineFiles.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "check/DocumentChecker.h"
#include "platform/ContentPath.h"
#include "platform/XmlDocument.h"
#include "script/DocumentLoader.h"

namespace quintora {

std::vector<std::string> magazineFiles() {
    namespace fs = std::filesystem;
    XmlDocument document;
    if (!document.load(kDocumentPath)) return {};
    std::set<std::string> names = namedFiles(document);
    names.insert(kDocumentPath);
    std::error_code ec;
    const fs::path folder = fs::canonical(".", ec);
    // Names are compared after resolving, so two spellings of one file give one entry.
    std::set<std::string> files;
    for (const std::string& name : names) {
        const fs::path found = fs::weakly_canonical(resolveContentPath(name), ec);
        if (ec || !fs::is_regular_file(found, ec)) continue;
        const fs::path relative = found.lexically_relative(folder);
        // A first part of ".." means the resolved path lies outside the folder.
        if (relative.empty() || *relative.begin() == "..") continue;
        files.insert(relative.string());
    }
    return {files.begin(), files.end()};
}

}  // namespace quintora
