// The player's entry point: the command line decides between playing, checking, help and version. A
// usage error ends the program with exit code 2 before any window opens.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/ArchiveMagazine.h"
#include "app/ProgramOptions.h"
#include "app/Startup.h"
#include "app/WebExport.h"
#include "check/CheckCommand.h"
#include "check/DocumentChecker.h"

int main(int argc, char** argv) {
    using namespace quintora;
    const ProgramOptions options = parseProgramOptions(std::vector<std::string>(argv + 1, argv + argc));
    switch (options.action) {
        case ProgramOptions::Action::UsageError:
            std::fprintf(stderr, "quintora: %s\n%s", options.error.c_str(), usageText().c_str());
            return kExitUsage;
        case ProgramOptions::Action::Help:
            std::fputs(usageText().c_str(), stdout);
            return kExitNormal;
        case ProgramOptions::Action::Version:
            std::fputs(versionText().c_str(), stdout);
            return kExitNormal;
        case ProgramOptions::Action::ExportWeb:
            return runWebExport(options.exportTo, options.magazine, installedWebPlayer());
        case ProgramOptions::Action::Run:
        case ProgramOptions::Action::Check:
            break;
    }
    std::string folder;
    std::string whyNot;
    std::vector<Finding> refused;
    std::string archiveRoot;
    if (isZipFile(options.magazine)) {
        // A zip is read, never written back, so there is nothing of it to watch for changes.
        if (options.watch) {
            std::fprintf(stderr, "quintora: --watch needs a magazine folder, not the zip %s\n",
                         options.magazine.c_str());
            return kExitUsage;
        }
        if (!useArchiveMagazine(options.magazine, refused, archiveRoot, whyNot)) {
            std::fprintf(stderr, "%s\n", whyNot.c_str());
            return kExitUsage;
        }
    } else if (!magazineFolder(options.magazine, folder, whyNot) || ::chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "%s\n",
                     whyNot.empty() ? ("quintora: cannot enter " + folder).c_str() : whyNot.c_str());
        return kExitUsage;
    }
    // Findings name the document by its entry in the archive, top folder included.
    if (options.action == ProgramOptions::Action::Check)
        return runCheckCommand(stdout, options.check, refused,
                               archiveRoot.empty() ? "" : archiveRoot + documentDisplayName());
    for (const Finding& finding : refused)
        std::fprintf(stderr, "quintora: %s\n", formatFinding(finding).c_str());
    return runQuintora(LaunchChoices{options.windowed, options.useSound, options.noLauncher, options.watch,
                                     options.runLine});
}
