/*
 * Turns the program's arguments into a ProgramOptions value and finds the folder of the magazine
 * they name. The parser walks the arguments once, gathers what was asked for in local flags, and
 * only afterwards checks which options go together and picks the single action. It never looks at
 * the disk: whether the magazine exists is settled by magazineFolder, which takes the text the
 * parser stored. Nothing here prints or ends the program; errors and texts go back to the caller.
 */
#include "app/ProgramOptions.h"

#include <filesystem>
#include <system_error>

namespace quintora {

namespace {

// Folds only the letters A to Z, independent of the locale; any other byte must match exactly.
bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Starts from fresh options, so nothing parsed before the error reaches the caller.
ProgramOptions usageError(std::string why) {
    ProgramOptions failed;
    failed.action = ProgramOptions::Action::UsageError;
    failed.error = std::move(why);
    return failed;
}

}  // namespace

ProgramOptions parseProgramOptions(const std::vector<std::string>& args) {
    ProgramOptions options;
    bool help = false;
    bool version = false;
    bool check = false;
    bool checkOnly = false;  // an option that means something to --check alone
    bool haveMagazine = false;
    bool optionsEnded = false;
    bool exportWeb = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and everything after "--" count as the magazine, so a folder called --watch
        // can be given as "-- --watch".
        if (!optionsEnded && arg.starts_with("-") && arg != "-") {
            if (arg == "--") {
                optionsEnded = true;
            } else if (arg == "--windowed") {
                // For the paired switches the last one given wins.
                options.windowed = true;
            } else if (arg == "--fullscreen") {
                options.windowed = false;
            } else if (arg == "--sound") {
                options.useSound = true;
            } else if (arg == "--no-sound") {
                options.useSound = false;
            } else if (arg == "--no-launcher") {
                options.noLauncher = true;
            } else if (arg == "--watch") {
                options.watch = true;
            } else if (arg == "--run") {
                if (i + 1 == args.size()) return usageError("--run needs a command line");
                // Takes the next argument as it stands, even when it looks like an option: "--run
                // --watch" runs the line "--watch" and does not turn on watching.
                options.runLine = args[++i];
            } else if (arg.starts_with("--run=")) {
                options.runLine = arg.substr(6);
            } else if (arg == "--check") {
                check = true;
            } else if (arg == "--list") {
                options.check.listItems = true;
                checkOnly = true;
            } else if (arg == "--format=json" || arg == "--format=text") {
                options.check.format =
                    arg == "--format=json" ? CheckOptions::Format::Json : CheckOptions::Format::Text;
                checkOnly = true;
            } else if (arg.starts_with("--format=")) {
                // Reached only by values other than json and text, so this test has to stay below
                // the exact comparisons.
                return usageError("unknown format " + arg.substr(9) + " (text or json)");
            } else if (arg == "--export-web") {
                // An empty folder name is refused just like a missing one.
                if (i + 1 == args.size() || args[i + 1].empty())
                    return usageError("--export-web needs a folder OUT");
                exportWeb = true;
                options.exportTo = args[++i];
            } else if (arg == "--help" || arg == "-h") {
                help = true;
            } else if (arg == "--version") {
                version = true;
            } else {
                return usageError("unknown option " + arg);
            }
            continue;
        }
        if (haveMagazine)
            return usageError("only one MAGAZINE can be given (" + options.magazine + ", " + arg + ")");
        // Refused here because magazineFolder reads an empty name as the current folder, which
        // would play a magazine nobody asked for.
        if (arg.empty()) return usageError("MAGAZINE is empty");
        options.magazine = arg;
        haveMagazine = true;
    }
    // Combinations are judged after the loop so that the order of the arguments does not matter:
    // "--list --check" is as good as "--check --list".
    if (exportWeb && check) return usageError("--export-web and --check do not go together");
    // Help and version excuse a missing --check, since they take precedence over it below.
    if (checkOnly && !check && !help && !version) return usageError("--list and --format go with --check");
    if (options.check.listItems && options.check.format == CheckOptions::Format::Json) {
        return usageError("--list prints a table, which has no JSON form; leave out one of them");
    }
    // The order of the branches is the precedence: "--check --help" shows the help. With none of
    // the four, the action keeps its default.
    if (help) {
        options.action = ProgramOptions::Action::Help;
    } else if (version) {
        options.action = ProgramOptions::Action::Version;
    } else if (check) {
        options.action = ProgramOptions::Action::Check;
    } else if (exportWeb) {
        options.action = ProgramOptions::Action::ExportWeb;
    }
    return options;
}

std::string usageText() {
    return "Usage: quintora [OPTIONS] [MAGAZINE]\n"
           "Plays the magazine in MAGAZINE: the folder that holds data/, or its document data/Quintora.ZRK.\n"
           "Without MAGAZINE, the magazine in the current folder.\n"
           "\n"
           "Options:\n"
           "  --windowed      play in a 1024 x 768 window (this run only)\n"
           "  --fullscreen    play full screen (this run only)\n"
           "  --sound         play with sound (this run only)\n"
           "  --no-sound      play without sound (this run only)\n"
           "  --no-launcher   start at once with the stored or given choices\n"
           "  --watch         reload the magazine whenever one of its files changes, staying on\n"
           "                  the page; a panel shows \"Reloaded\" or what stopped the reload\n"
           "  --run COMMANDS  run the command line COMMANDS once after the load, as a handler\n"
           "                  would (with --watch, again after a reload that left the page)\n"
           "  --check         check the magazine without playing it: every finding as\n"
           "                  FILE:LINE:COLUMN: error|warning: message; exit 0 without errors, 1 with\n"
           "  --list          with --check: then a table of the items, with the lines of each text\n"
           "                  item and the oy at which its last line reaches the bottom of its box\n"
           "  --format=json   with --check: the findings as one JSON array for editors\n"
           "  --export-web OUT  write the browser player and MAGAZINE (a folder or a zip) into the\n"
           "                  new folder OUT, for any static web server\n"
           "  --help          show this text\n"
           "  --version       show the version\n"
           "\n"
           "Exit codes: 0 normal end, 1 the check found errors, 2 unusable arguments,\n"
           "23 the launcher was closed, 255 no graphics device.\n";
}

std::string versionText() {
    return std::string("quintora ") + QUINTORA_VERSION + "\n";
}

bool magazineFolder(const std::string& magazine, std::string& folder, std::string& whyNot) {
    namespace fs = std::filesystem;
    // The error_code overloads report trouble through their result instead of throwing.
    std::error_code ec;
    const fs::path given = magazine.empty() ? fs::path(".") : fs::path(magazine);
    const fs::file_status status = fs::status(given, ec);
    if (!fs::exists(status)) {
        whyNot = "quintora: " + magazine + " does not exist";
        return false;
    }
    if (fs::is_directory(status)) {
        folder = given.string();
        return true;
    }
    // Made absolute first so that a bare file name has a parent to look at: Quintora.ZRK given
    // inside /m/data yields /m/data here and /m as the folder.
    const fs::path data = fs::absolute(given, ec).parent_path();
    // Both the file and the folder around it must have the expected names, in upper or lower case;
    // a document of that name lying elsewhere is refused.
    if (!sameIgnoringCase(given.filename().string(), "Quintora.ZRK") ||
        !sameIgnoringCase(data.filename().string(), "data")) {
        whyNot = "quintora: " + magazine + " is neither a magazine folder nor its data/Quintora.ZRK";
        return false;
    }
    folder = data.parent_path().string();
    return true;
}

}  // namespace quintora
