/*
 * Builds a static web folder from the installed player and one magazine. runWebExport tests the
 * player, the target and the magazine before it writes, then copies the player tree and after it
 * the magazine. A zip is copied whole; a folder is reduced to the list from magazineFiles(), which
 * is also written out as the manifest. Filesystem calls report through one shared error code, and
 * fail() turns a problem into a line on standard error and the usage exit code.
 */
#include "app/WebExport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "app/ArchiveMagazine.h"
#include "app/ProgramOptions.h"
#include "check/MagazineFiles.h"
#include "platform/JsonText.h"
#include "platform/MagazineArchive.h"

namespace quintora {

namespace fs = std::filesystem;

namespace {

int fail(const std::string& why) {
    std::fprintf(stderr, "quintora: %s\n", why.c_str());
    return kExitUsage;
}

// Whether a magazine file would land on a file of the page itself.
bool isPageName(const fs::path& path) {
    // Just the first path component is compared: "fonts/a.ttf" is held back with the player's
    // fonts, while "data/index.html" passes.
    const std::string top = path.begin()->string();
    for (const char* name : {"index.html", "player.js", "quintora.js", "quintora.wasm", "output-worklet.js",
                             "manifest.json", "magazine.zip", "fonts"}) {
        if (top == name) return true;
    }
    return false;
}

}  // namespace

std::string installedWebPlayer() {
    std::error_code ec;
    // Two parents up from the program, so /usr/bin/quintora gives /usr/share/quintora/web. An
    // unreadable link gives an empty string, which runWebExport reports as no player.
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    return (program.parent_path().parent_path() / "share" / "quintora" / "web").string();
}

int runWebExport(const std::string& out, const std::string& magazine, const std::string& player) {
    std::error_code ec;
    if (player.empty() || !fs::is_regular_file(fs::path(player) / "index.html", ec) ||
        !fs::is_regular_file(fs::path(player) / "quintora.wasm", ec))
        return fail("no browser player is installed (looked in " + player + ")");
    if (fs::exists(out, ec) && !fs::is_empty(out, ec)) return fail(out + " exists and is not empty");
    // Made absolute now, because the current folder changes for a while below.
    const fs::path target = fs::absolute(out, ec);

    // Checked before anything is written, so that a wrong MAGAZINE leaves no half folder behind.
    const fs::path given = fs::absolute(magazine.empty() ? "." : magazine, ec);
    std::vector<std::string> files;
    fs::path folder;
    const bool zip = isZipFile(given.string());
    if (zip) {
        std::string whyNot;
        // Opened just to learn whether it is readable; the archive object is dropped at once.
        if (!MagazineArchive::open(given.string(), whyNot)) return fail(given.string() + ": " + whyNot);
    } else {
        std::string folderName, whyNot;
        // fail() writes the ten characters "quintora: " itself, so they are cut from the front of
        // whyNot, which must be at least that long.
        if (!magazineFolder(given.string(), folderName, whyNot)) return fail(whyNot.substr(10));
        folder = fs::absolute(folderName, ec);
        const fs::path here = fs::current_path(ec);
        // magazineFiles() takes no folder and works from the current one. The old folder is
        // restored right after it, so that a relative `out` or `player` still resolves.
        fs::current_path(folder, ec);
        if (ec) return fail("cannot enter " + folder.string());
        files = magazineFiles();
        fs::current_path(here, ec);
        if (files.empty()) return fail(folder.string() + " has no readable document");
    }

    fs::create_directories(target, ec);
    for (fs::recursive_directory_iterator it(player, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path relative = it->path().lexically_relative(player);
        if (it->is_directory()) {
            fs::create_directories(target / relative, ec);
        } else if (it->is_regular_file()) {
            fs::copy_file(it->path(), target / relative, ec);
        }
        if (ec) return fail("cannot copy " + it->path().string() + " into " + out + ": " + ec.message());
    }
    if (zip) {
        fs::copy_file(given, target / "magazine.zip", ec);
        if (ec) return fail("cannot copy " + given.string() + ": " + ec.message());
        std::fprintf(stderr, "quintora: wrote %s with %s as magazine.zip\n", out.c_str(),
                     given.string().c_str());
        return 0;
    }
    std::string manifest = "[";
    std::size_t copied = 0;
    for (const std::string& file : files) {
        // The player is already in place here, so a clashing magazine file is skipped with a
        // warning and also stays out of the manifest.
        if (isPageName(file)) {
            std::fprintf(stderr, "quintora: %s would replace a file of the page; it is left out\n",
                         file.c_str());
            continue;
        }
        fs::create_directories((target / file).parent_path(), ec);
        fs::copy_file(folder / file, target / file, ec);
        if (ec) return fail("cannot copy " + (folder / file).string() + ": " + ec.message());
        // The first entry follows a bare line break and later ones a comma as well, so two files
        // give two entries with one comma between them.
        manifest += std::string(copied++ ? ",\n" : "\n") + jsonString(file);
    }
    std::ofstream(target / "manifest.json") << manifest << "\n]\n";
    std::fprintf(stderr, "quintora: wrote %s with %zu files of %s\n", out.c_str(), copied,
                 folder.string().c_str());
    return 0;
}

}  // namespace quintora
