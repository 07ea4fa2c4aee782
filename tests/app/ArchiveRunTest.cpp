// The real player over magazines packed as zip archives, headless: the demo zipped in both layouts shows
// the same frames as its folder, --check names the archive's entries, Execute gets a private copy, and
// hostile archives end within seconds, in bounded memory, with nothing written outside the private folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "testing/TestImage.h"
#include "testing/ZipMaker.h"

namespace quintora {
namespace {

namespace fs = std::filesystem;
using Kind = ZipMember::Kind;

// Serves both as the deadline after which run() kills the player and as the bound the hostile
// archives are held to, so a hung run fails its exit code and its time alike.
constexpr int kEndWithinSeconds = 20;
#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's shadow memory and delayed frees raise the resident size of the same run, so
// its builds get the larger bound.
constexpr long kMaxResidentKb = 1024 * 1024;
#else
// In kB, the unit of VmHWM, so 300 MB.
constexpr long kMaxResidentKb = 300 * 1024;
#endif

// What run() reports. exitCode also stays -1 when a signal ends the player, since only a normal
// exit sets it; 126 and 127 mean the child failed to set up its files and folder, or to start the
// player.
struct Outcome {
    int exitCode = -1;  // -1: killed after kEndWithinSeconds
    long peakResidentKb = 0;
    double seconds = 0;
};

// A file that cannot be opened reads as an empty string, so a missing result shows up as a failed
// comparison, not as an exception.
std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The kernel's own high-water mark of resident memory, so a peak between two polls still shows in
// the next one. Returns 0 when the process has no such line, as once it has ended and awaits its
// parent.
long residentHighWaterKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word) {
        if (word == "VmHWM:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return 0;
}

// Every file below `folder`, relative to it.
std::set<std::string> listing(const std::string& folder) {
    std::set<std::string> names;
    std::error_code ec;
    // The error_code overloads end the walk on a failure instead of throwing. Folders are listed
    // too, and the set makes two listings comparable whatever order the system returns them in.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.insert(fs::path(it->path()).lexically_relative(folder).string());
    return names;
}

// A folder of its own for one run: the archive and the player's scratch files in around/, its settings in
// config/, and tmp/ as its temporary folder, where the private folder must appear and vanish again.
class ArchiveRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, hence the writable buffer.
        std::string pattern = (fs::temp_directory_path() / "quintora-archive-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // out/ keeps scripts, captured output and screenshots away from around/, whose listing
        // must not change during a run, and from tmp/, which must end up empty.
        for (const char* folder : {"around", "config", "tmp", "out"})
            fs::create_directories(root + "/" + folder);
    }
    void TearDown() override { fs::remove_all(root); }

    std::string around(const std::string& name) const { return root + "/around/" + name; }
    std::string out(const std::string& name) const { return root + "/out/" + name; }

    std::string writeZip(const std::string& bytes, const std::string& name = "issue.zip") const {
        // The temporary stream closes at the end of this statement, so the whole archive is on
        // disk before its path is returned. An earlier file of the same name is replaced.
        std::ofstream(around(name), std::ios::binary) << bytes;
        return around(name);
    }

    // Runs the player in around/ with `args`, scripted by `script`.
    Outcome run(const std::vector<std::string>& args, const std::string& script = "") const {
        const std::string scriptFile = out("input.txt");
        std::ofstream(scriptFile) << script;
        const std::string opener = out("opener.sh");
        // Stands in for the desktop's opener. It records the path it was given and copies the file
        // at once, because the player's private copy is gone by the time the test can look.
        std::ofstream(opener) << "#!/bin/sh\necho \"$1\" > " << out("opened-path") << "\ncp \"$1\" "
                              << out("opened") << "\n";
        fs::permissions(opener, fs::perms::owner_all);
        const auto started = std::chrono::steady_clock::now();
        // Output still buffered here would be inherited by the child and written a second time
        // when its stdout is reopened.
        std::fflush(stdout);
        const pid_t pid = ::fork();
        // The child leaves only through execv or _exit; a plain exit would run the test program's
        // own exit handlers and flush its streams twice.
        if (pid == 0) {
            if (!std::freopen(out("stdout.txt").c_str(), "w", stdout) ||
                !std::freopen(out("stderr.txt").c_str(), "w", stderr) ||
                ::chdir((root + "/around").c_str()) != 0)
                ::_exit(126);
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            ::setenv("SDL_RENDER_DRIVER", "software", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
            ::setenv("TMPDIR", (root + "/tmp").c_str(), 1);
            ::setenv("QUINTORA_OPENER", opener.c_str(), 1);
            // A script variable inherited from the tests' environment must not drive a run that
            // asked for none.
            if (script.empty()) {
                ::unsetenv("QUINTORA_INPUT_SCRIPT");
            } else {
                ::setenv("QUINTORA_INPUT_SCRIPT", scriptFile.c_str(), 1);
            }
            // execv takes non-const pointers but leaves the strings alone. They point into `args`,
            // which outlives the call, and the list must end with a null pointer.
            std::vector<char*> argv{const_cast<char*>(QUINTORA_BINARY)};
            for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            ::execv(QUINTORA_BINARY, argv.data());
            ::_exit(127);
        }
        Outcome outcome;
        const auto deadline = started + std::chrono::seconds(kEndWithinSeconds);
        int status = 0;
        // waitpid returns 0 while the player still runs, so each pass samples its memory, checks
        // the deadline and sleeps 20 ms.
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            // The maximum is kept because a sample taken just as the player ends can read 0.
            outcome.peakResidentKb = std::max(outcome.peakResidentKb, residentHighWaterKb(pid));
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                // Marks the timeout, so that exitCode keeps its -1 whatever the killed process
                // reported.
                status = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (status != -1 && WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
        return outcome;
    }

    std::string output() const { return contents(out("stdout.txt")); }
    std::string errors() const { return contents(out("stderr.txt")); }

    std::string root;
};

// The members of the demo magazine, with `top` before each path.
std::vector<ZipMember> demoMembers(const std::string& top) {
    std::vector<ZipMember> members;
    const std::string source = QUINTORA_SOURCE_DIR;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source + "/data")) {
        if (!entry.is_regular_file()) continue;
        // Paths are taken relative to the source folder, so they keep their leading "data/": with
        // "Demo Issue/" as `top`, the members lie under "Demo Issue/data/".
        members.push_back(
            {top + entry.path().lexically_relative(source).string(), contents(entry.path().string())});
    }
    return members;
}

TEST_F(ArchiveRun, TheDemoZippedInBothLayoutsShowsWhatItsFolderShows) {
    // The tag changes only the names of the screenshots; all three runs get the same input at the
    // same times, so their frames can be compared pixel by pixel.
    auto script = [&](const std::string& tag) {
        return "wait 100\nkey Enter\nwait 3000\nmove 1000 10\nwait 300\nscreenshot " +
               out(tag + "-cover.png") + "\nwait 50\nkey Enter\nwait 700\nscreenshot " +
               out(tag + "-articles.png") + "\nwait 50\nquit\n";
    };
    Outcome folder = run({"--no-sound", QUINTORA_SOURCE_DIR}, script("folder"));
    EXPECT_EQ(folder.exitCode, 0) << errors();
    for (const std::string top : {"", "Demo Issue/"}) {
        const std::string tag = top.empty() ? "root" : "top";
        const std::string zip = writeZip(makeZip(demoMembers(top)), tag + ".zip");
        Outcome played = run({"--no-sound", zip}, script(tag));
        EXPECT_EQ(played.exitCode, 0) << tag << ": " << errors();
        EXPECT_EQ(errors(), "") << tag;
        for (const char* shot : {"-cover.png", "-articles.png"}) {
            const test::TestImage expected = test::loadImage(out(std::string("folder") + shot));
            const test::TestImage actual = test::loadImage(out(tag + shot));
            // Without this, two images that both came out empty would count as equal.
            ASSERT_GT(expected.width, 0) << shot;
            EXPECT_EQ(actual.width, expected.width) << tag << shot;
            EXPECT_TRUE(actual.pixels == expected.pixels) << tag << shot;
        }
    }
    EXPECT_TRUE(fs::is_empty(root + "/tmp"));
}

TEST_F(ArchiveRun, CheckNamesTheArchivesEntries) {
    const std::string zip = writeZip(makeZip({{"Issue/data/Quintora.ZRK",
                                               "<m>\n<item name=\"a\" onSubmit=\"Hdie a\" "
                                               "image=\"img\\Missing.png\"/>\n</m>\n"},
                                              {"Issue/data/cursor.png", "x"},
                                              {"Issue/../evil.txt", "x"}}));
    Outcome checked = run({"--check", zip});
    // Exit code 1 goes with a magazine that was read and has errors; the archives below that yield
    // no magazine give 2.
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_NE(output().find("issue.zip:1:1: warning: the entry 'Issue/../evil.txt' climbs out of its folder"),
              std::string::npos)
        << output();
    EXPECT_NE(output().find("Issue/data/Quintora.ZRK:2:16: error: unknown command 'Hdie'"), std::string::npos)
        << output();
    EXPECT_NE(output().find("'img\\Missing.png' does not open"), std::string::npos) << output();
    EXPECT_EQ(errors(), "");

    // Begins with a zip entry's signature but has no directory of entries behind it.
    writeZip("PK\3\4 this is no archive", "broken.zip");
    EXPECT_EQ(run({"--check", around("broken.zip")}).exitCode, 2);
    EXPECT_NE(errors().find("broken.zip: not a readable zip archive"), std::string::npos) << errors();
    writeZip(makeZip({{"readme.txt", "hello"}}), "plain.zip");
    EXPECT_EQ(run({"--check", around("plain.zip")}).exitCode, 2);
    EXPECT_NE(errors().find("the archive holds no magazine"), std::string::npos) << errors();
    // Each run truncates the captured files, so this sees the last run only.
    EXPECT_EQ(output(), "");
}

TEST_F(ArchiveRun, ExecuteOpensAPrivateCopyThatIsGoneAtExit) {
    // The document writes the name with a backslash and other letter case than the entry, so this
    // also covers the name lookup.
    const std::string zip = writeZip(
        makeZip({{"data/Quintora.ZRK",
                  "<m><item name=\"a\" onEscape=\"Execute data\\Show.TXT\" onSubmit=\"ExitApp\"/></m>"},
                 {"data/show.txt", "shown"}}));
    // Escape triggers Execute, the pause gives the opener time to copy the file, and Enter runs
    // ExitApp to end the player.
    Outcome played =
        run({"--no-launcher", "--no-sound", zip}, "wait 300\nkey Escape\nwait 1500\nkey Enter\n");
    EXPECT_EQ(played.exitCode, 0) << errors();
    EXPECT_EQ(contents(out("opened")), "shown");
    const std::string openedPath = contents(out("opened-path"));
    // "/tmp/" is five characters, hence the 5.
    EXPECT_EQ(openedPath.compare(0, root.size() + 5, root + "/tmp/"), 0) << openedPath;
    EXPECT_NE(openedPath.find("/show.txt"), std::string::npos) << openedPath;
    EXPECT_TRUE(fs::is_empty(root + "/tmp"));
}

// A zip whose entry sizes in both headers are patched to `claimed`.
std::string lyingZip(std::uint32_t claimed) {
    std::string zip = makeZip({{"data/Quintora.ZRK", "<m/>"}, {"data/a.txt", std::string(5000, 'a')}});
    // The entry's name starts 46 bytes into a central header and its unpacked size 24 bytes in; in
    // a local header they are at 30 and 22. Both are patched alike, so the headers agree with each
    // other and only the 5000 bytes of data contradict them.
    for (std::size_t at : zipHeaders(zip, "PK\1\2"))
        if (zip.compare(at + 46, 10, "data/a.txt") == 0) putLittleEndian32(zip, at + 24, claimed);
    for (std::size_t at : zipHeaders(zip, "PK\3\4"))
        if (zip.compare(at + 30, 10, "data/a.txt") == 0) putLittleEndian32(zip, at + 22, claimed);
    return zip;
}

TEST_F(ArchiveRun, HostileArchivesEndCleanlyAndWriteNothingOutside) {
    // Names data\a.txt both as an image and for Execute, so rows that tamper with that entry have
    // it requested in two ways.
    const std::string document =
        "<m><item name=\"a\" image=\"data\\a.txt\" onEscape=\"Execute data\\a.txt\"/></m>";
    std::string twins = makeZip({{"data/Quintora.ZRK", document}, {"data/a.txt", "x"}, {"data/b.txt", "y"}});
    // Index 5 is the letter after "data/". Each renamed copy no longer matches, so the search
    // moves on through every header; the length stays the same, so no offset in the archive
    // shifts.
    for (std::size_t at = twins.find("data/b.txt"); at != std::string::npos;
         at = twins.find("data/b.txt", at))
        twins[at + 5] = 'a';
    // Exit code 0 means the magazine still played despite the bad entry, 2 that the archive was
    // refused. An empty `says` is found in any output, so those rows rest on the other checks.
    struct Row {
        const char* what;
        std::string zip;
        int exitCode;
        const char* says;  // on standard error
    } rows[] = {
        {"dot-dot", makeZip({{"data/Quintora.ZRK", document}, {"../../evil.txt", "x"}}), 0, "climbs out"},
        {"absolute", makeZip({{"data/Quintora.ZRK", document}, {"/tmp/evil.txt", "x"}}), 0, "absolute path"},
        {"drive", makeZip({{"data/Quintora.ZRK", document}, {"C:\\evil.txt", "x"}}), 0, "drive letter"},
        {"link", makeZip({{"data/Quintora.ZRK", document}, {"data/a.txt", "/etc/passwd", Kind::Link}}), 0,
         "symbolic link"},
        {"encrypted", makeZip({{"data/Quintora.ZRK", document}, {"data/a.txt", "x", Kind::Encrypted}}), 0,
         "encrypted"},
        {"case", makeZip({{"data/Quintora.ZRK", document}, {"data/a.txt", "x"}, {"DATA/A.TXT", "y"}}), 0,
         "letter case"},
        {"twins", twins, 2, "two entries of the same name"},
        {"bomb", makeZip({{"data/Quintora.ZRK", document}, {"data/a.txt", std::string(8 << 20, 'a')}}), 0,
         "compressed more than"},
        {"lies-small", lyingZip(10), 0, ""},
        {"lies-large", lyingZip(400000), 0, ""},
        {"lies-huge", lyingZip(0xfffffff0u), 2, "unpacks to more than"},
        {"no magazine", makeZip({{"Quintora.ZRK", document}}), 2, "holds no magazine"},
        {"truncated", makeZip({{"data/Quintora.ZRK", document}}).substr(0, 60), 2, "not a readable zip"},
    };
    for (const Row& row : rows) {
        ASSERT_FALSE(row.zip.empty()) << row.what;
        const std::string zip = writeZip(row.zip);
        // Taken after the archive is written, so the archive itself is in both listings.
        const std::set<std::string> before = listing(root + "/around");
        Outcome played = run({"--no-launcher", "--no-sound", zip}, "wait 300\nkey Escape\nwait 700\nclose\n");
        EXPECT_EQ(played.exitCode, row.exitCode) << row.what << ": " << errors();
        EXPECT_LT(played.seconds, kEndWithinSeconds) << row.what;
        EXPECT_LT(played.peakResidentKb, kMaxResidentKb) << row.what;
        EXPECT_NE(errors().find(row.says), std::string::npos) << row.what << ": " << errors();
        EXPECT_EQ(listing(root + "/around"), before) << row.what;
        EXPECT_TRUE(fs::is_empty(root + "/tmp")) << row.what;
        EXPECT_FALSE(fs::exists("/tmp/evil.txt")) << row.what;
        // Where "../../evil.txt" would land if unpacked from a folder directly inside tmp/.
        EXPECT_FALSE(fs::exists(root + "/evil.txt")) << row.what;
        fs::remove(out("opened"));
        fs::remove(zip);
    }
}

}  // namespace
}  // namespace quintora
