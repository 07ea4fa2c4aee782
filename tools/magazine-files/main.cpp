// Prints the files of a magazine that its document can reach, one path a line relative to the magazine
// folder, as the content path rules find them: the document, then every file the checker's walk meets
// (pictures, texts, sound effects, Execute's files, the cursor, the music folder's files). Names that
// open nothing or lead out of the folder are left out. The browser build copies what this lists.
//
//   magazine-files MAGAZINE
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "check/DocumentChecker.h"
#include "platform/ContentPath.h"
#include "platform/XmlDocument.h"
#include "script/DocumentLoader.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc != 2 || ::chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: magazine-files MAGAZINE (the folder that holds data/)\n");
        return 2;
    }
    quintora::XmlDocument document;
    if (!document.load(quintora::kDocumentPath)) {
        std::fprintf(stderr, "magazine-files: %s has no readable document\n", argv[1]);
        return 1;
    }
    std::set<std::string> names = quintora::namedFiles(document);
    names.insert(quintora::kDocumentPath);
    std::error_code ec;
    const fs::path folder = fs::canonical(".", ec);
    std::set<std::string> files;
    for (const std::string& name : names) {
        const fs::path found = fs::weakly_canonical(quintora::resolveContentPath(name), ec);
        if (ec || !fs::is_regular_file(found, ec)) continue;
        const fs::path relative = found.lexically_relative(folder);
        if (relative.empty() || *relative.begin() == "..") continue;
        files.insert(relative.string());
    }
    for (const std::string& file : files) std::printf("%s\n", file.c_str());
    return 0;
}
