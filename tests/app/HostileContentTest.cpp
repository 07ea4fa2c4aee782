// The real player over hostile magazines, headless: each is confirmed, left to run a moment and closed by
// its script, and must then end with exit code 0 within seconds and without having grown past a bounded
// resident size. Every row is a document that once hung, flooded or exhausted the machine, or a variant
// of one (longer flags, other fields, deeper fan-out, other picture sizes).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/TestImage.h"

namespace {

namespace fs = std::filesystem;

// The run is confirmed at once and closed this long after; it must have ended a few seconds later.
constexpr const char* kScript = "wait 100\nkey Enter\nwait 1500\nkey Down\nkey Enter\nwait 500\nclose\n";
// Counted from just before the fork. The waits in kScript add up to 100 + 1500 + 500 = 2100 ms, so
// a run gets roughly 13 seconds beyond them before it is killed.
constexpr int kEndWithinSeconds = 15;
// The address space the player gets, so that a claim of gigabytes fails as it would on a small machine;
// the sanitizer build reserves terabytes of shadow memory and runs without one, with room for its own
// bookkeeping in the resident bound.
#if defined(__SANITIZE_ADDRESS__)
constexpr rlim_t kAddressSpace = RLIM_INFINITY;
// 1024 * 1024 KB is 1 GiB, in the unit of the VmHWM field it is compared with.
constexpr long kMaxResidentKb = 1024 * 1024;
// The sanitizer build is unoptimised, and its checker spends about twenty times as long on each distinct
// command; its resident bound could not tell the old cost of a finding each from the new one anyway.
constexpr int kUnknownCommands = 120000;
#else
// 4 GiB. The cast comes before the shift because 4 << 30 does not fit in a 32-bit int.
constexpr rlim_t kAddressSpace = rlim_t{4} << 30;
// 300 MB in KB. It is far below the address space limit, so a player that reserves much and
// touches little passes, while one that fills what it reserves does not.
constexpr long kMaxResidentKb = 300 * 1024;
// Used both to build the row of unknown commands and to compute the count its check looks for, so
// the two stay in step.
constexpr int kUnknownCommands = 1200000;
#endif

// What run() learned about one player process. A player ended by a signal of its own also leaves
// exitCode at -1, because only a normal exit fills it in.
struct Outcome {
    int exitCode = -1;  // -1: killed after kEndWithinSeconds
    // The largest of the samples taken while the process ran, in KB; it stays 0 if no sample could
    // be read.
    long peakResidentKb = 0;
    // Wall time from just before the fork to the moment the end was noticed, start-up included.
    double seconds = 0;
};

// One magazine folder for one row, with the player's settings and scratch files beside it.
class Magazine {
  public:
    Magazine() {
        // mkdtemp replaces the six X characters in place, so afterwards the pattern holds the real
        // folder name and can be stored as the root.
        std::string pattern = (fs::temp_directory_path() / "quintora-hostile-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data()) ? pattern : "";
        fs::create_directories(folder() + "/data");
        fs::create_directories(root_ + "/config");
    }
    ~Magazine() {
        // The overload taking an error code does not report a failed removal by throwing, which
        // matters in a destructor: an exception leaving it would end the whole test program.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // One level below the root, so that the settings, input script and captured output lie outside
    // what the player treats as its magazine, and a path with one step up lands in the scratch
    // area.
    std::string folder() const { return root_ + "/magazine"; }
    std::string config() const { return root_ + "/config"; }
    std::string scratch(const std::string& name) const { return root_ + "/" + name; }
    // Missing parent folders are created, so a row may name nested paths directly. A leading ".."
    // puts the file beside the magazine, which the row on outside paths uses. The temporary stream
    // closes at the end of its statement, so the bytes have left its buffer before the player
    // starts.
    void write(const std::string& relative, const std::string& bytes) const {
        const fs::path file = fs::path(folder()) / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // The body goes in unescaped: rows write their own markup, and quotes or angle brackets in it
    // take effect as such.
    void document(const std::string& body) const { write("data/Quintora.ZRK", "<doc>" + body + "</doc>"); }
    // A FIFO, a symbolic link to `target` and a sparse file of `size` bytes at `relative`.
    void fifo(const std::string& relative) const {
        fs::create_directories((fs::path(folder()) / relative).parent_path());
        ::mkfifo((folder() + "/" + relative).c_str(), 0600);
    }
    // The target is stored as given and need not exist. A relative one is resolved from the folder
    // holding the link, not from the magazine folder.
    void link(const std::string& target, const std::string& relative) const {
        fs::create_directories((fs::path(folder()) / relative).parent_path());
        fs::create_symlink(target, folder() + "/" + relative);
    }
    // The file is created empty and then extended; the added range reads as zeros. Where the file
    // system supports holes, 8 GiB made this way takes almost no disk space.
    void sparse(const std::string& relative, std::uintmax_t size) const {
        write(relative, "");
        fs::resize_file(folder() + "/" + relative, size);
    }

    // Runs the player in the magazine with `extraEnv` set (name, value; an empty value unsets).
    // With `terminateAfterMs`, the player is sent SIGTERM that long after its start.
    Outcome run(const std::vector<std::pair<std::string, std::string>>& extraEnv = {},
                const std::string& input = kScript, int terminateAfterMs = 0) const {
        // The script lies beside the magazine, and its stream is closed before the fork, so the
        // player finds it complete.
        const std::string script = scratch("input.txt");
        std::ofstream(script) << input;
        const auto started = std::chrono::steady_clock::now();
        // The child inherits a copy of any unflushed output, and its freopen would flush that copy
        // too, printing the text twice.
        std::fflush(stdout);
        const pid_t pid = ::fork();
        if (pid == 0) {
            // From here the child leaves only through exec or _exit. A plain exit would run the
            // test program's own exit handlers in the copy. Code 126 stands for a failed
            // preparation and 127 for a failed exec, and both fail the expected exit code of 0.
            if (!std::freopen(scratch("stdout.txt").c_str(), "w", stdout) ||
                !std::freopen(scratch("stderr.txt").c_str(), "w", stderr) || ::chdir(folder().c_str()) != 0) {
                ::_exit(126);
            }
            // The soft and the hard limit are equal, so an ordinary process cannot raise its bound
            // again. Resource limits survive exec, which is why setting them here reaches the
            // player.
            const struct rlimit limit { kAddressSpace, kAddressSpace };
            ::setrlimit(RLIMIT_AS, &limit);
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            ::setenv("SDL_RENDER_DRIVER", "software", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::setenv("XDG_CONFIG_HOME", config().c_str(), 1);
            ::setenv("QUINTORA_INPUT_SCRIPT", script.c_str(), 1);
            ::setenv("QUINTORA_OPENER", "/bin/true", 1);
            // Applied after the defaults above, so a row can replace or remove one of them, such
            // as the opener or the settings folder.
            for (const auto& [name, value] : extraEnv) {
                if (value.empty()) {
                    ::unsetenv(name.c_str());
                } else {
                    ::setenv(name.c_str(), value.c_str(), 1);
                }
            }
            ::execl(QUINTORA_BINARY, QUINTORA_BINARY, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        Outcome outcome;
        // Measured from the same start as the reported seconds, not from the first poll.
        const auto deadline = started + std::chrono::seconds(kEndWithinSeconds);
        int status = 0;
        // The kernel's high-water mark of the process's resident memory, read while it runs: the one
        // wait4 reports also counts what the forked child held before its exec.
        bool terminated = terminateAfterMs == 0;
        // With WNOHANG, waitpid returns 0 while the child still runs, so the body samples memory,
        // sends the signals that are due and sleeps 20 ms between polls.
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            // The maximum keeps the last good value when a later read gives 0, as happens once the
            // process has ended but has not been waited for.
            outcome.peakResidentKb = std::max(outcome.peakResidentKb, residentHighWaterKb(pid));
            // With terminateAfterMs at 0 the flag starts out true, so no SIGTERM is sent at all.
            if (!terminated &&
                std::chrono::steady_clock::now() > started + std::chrono::milliseconds(terminateAfterMs)) {
                ::kill(pid, SIGTERM);
                // Limits the SIGTERM to one; from then on the player has what is left until the
                // deadline to end by itself.
                terminated = true;
            }
            // SIGKILL cannot be caught, so the blocking wait that follows returns soon and leaves
            // no zombie behind for the next row.
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                // Marks the forced end, so that the status of the killed process is not read as an
                // exit code below.
                status = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (status != -1 && WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
        return outcome;
    }

    // Reads the status file word by word; the number follows its label and is given in kB. A file
    // that cannot be opened, or one without the label, gives 0, which run() ignores by taking the
    // maximum.
    static long residentHighWaterKb(pid_t pid) {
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

    // Reads what the last run() left in the scratch folder, so it has to be called while the
    // Magazine still exists. A missing file reads as an empty string.
    std::string errors() const { return contents(scratch("stderr.txt")); }
    static std::string contents(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

  private:
    std::string root_;
};

// The full size is reserved first, so inputs of many megabytes are built in one allocation instead
// of by repeated growth.
std::string repeat(const std::string& piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Writes the low byte first: le(40, 4) gives the bytes 28 00 00 00 in hex. Bits above the
// requested width are dropped, so le(120000, 2) stores 120000 - 65536 = 54464.
std::string le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
    return out;
}

// A wave file claiming `rate` Hz and `channels` channels over a few frames of silence.
std::string claimingWave(std::uint32_t rate, std::uint16_t channels) {
    // The derived fields may wrap, and the file is still written. For 2000000000 Hz and 2 channels
    // the byte rate is 8000000000 modulo 2^32 = 3705032704; for 60000 channels the frame size of
    // 120000 is cut to 16 bits. The samples are declared as 16-bit PCM.
    const std::string fmt = le(1, 2) + le(channels, 2) + le(rate, 4) + le(rate * channels * 2u, 4) +
                            le(channels * 2u, 2) + le(16, 2);
    // The format chunk is 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes, matching its declared length. The body
    // comes to 8 + 4 + 16 + 4 + 4 + 64 = 100 bytes, which is the size the RIFF header states, so
    // the sizes agree and only the claimed rate and channels are extreme.
    const std::string body = "WAVEfmt " + le(16, 4) + fmt + "data" + le(64, 4) + std::string(64, '\0');
    return "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

// `depth` macros, each calling the next `fanOut` times; the last one does a little work.
std::string fanningMacros(int depth, int fanOut) {
    // Fully expanded, M0 runs the last macro fanOut to the power of depth times: 2^30, about 1.07
    // billion, for depth 30 and fan-out 2. The text itself stays short, with depth + 1 macros. The
    // last one changes an item named c, so the document has to contain one.
    std::string macros;
    for (int level = 0; level < depth; ++level) {
        std::string body;
        // For level 0 and a fan-out of 2 this builds M1;M1, with a separator before each call but
        // the first.
        for (int call = 0; call < fanOut; ++call) body += (call ? ";M" : "M") + std::to_string(level + 1);
        macros += "<macro command=\"M" + std::to_string(level) + " " + body + "\"/>";
    }
    return macros + "<macro command=\"M" + std::to_string(depth) + " Change c x +1\"/>";
}

// Argument words whose placeholders name the following words, eight times each.
std::string growingArguments(int words) {
    // Word 0 is {1} eight times, word 1 is {2} eight times, and so on up to the closing x.
    // Substituted to the end, nine words would turn into 8^9 = 134217728 copies of x. The index is
    // written as a single digit, so words may be 9 at most.
    std::string args;
    for (int word = 0; word < words; ++word) {
        args += word ? " " : "";
        args += repeat(std::string{'{', static_cast<char>('0' + word + 1), '}'}, 8);
    }
    return args + " x";
}

// Environment values the table fills in per magazine: an opener that records each start in opened.txt,
// and a home folder beside the magazine.
constexpr const char* kRecorder = "(recorder)";
// Markers, not real values: the test replaces them in its copy of the environment, because the
// paths are known only once the row's Magazine exists.
constexpr const char* kHome = "(home)";

// One case of the table. build fills the magazine before the player starts, and check reads the
// files and output it left, before the Magazine is destroyed.
struct Row {
    std::string name;
    std::function<void(const Magazine&)> build;
    std::vector<std::pair<std::string, std::string>> env = {};
    std::function<void(const Magazine&)> check = {};  // further expectations, may be empty
    std::string script = kScript;
    int terminateAfterMs = 0;  // SIGTERM instead of the script's close
};

// Builds the table only; the build functions run later, one row at a time, so most of the large
// documents never exist together. Later rows are pushed on separately where they come from a loop
// or share a prepared value.
std::vector<Row> rows() {
    const std::string picture = "data/p.png";
    std::vector<Row> table = {
        {"two-digit flags",
         [](const Magazine& m) { m.document("<item show=\"10\" clip=\"10\" name=\"c\"/>"); }},
        {"long flags and numbers",
         [](const Magazine& m) {
             // Ten digits 100000 times make a number of a million digits. Used in six attributes,
             // it gives a document of about 6 MB, still under the size the player accepts.
             const std::string digits = repeat("1234567890", 100000);
             m.document("<item show=\"" + digits + "\" clip=\"" + digits + "\" x=\"" + digits + "\" w=\"-" +
                        digits + "\" sx=\"0." + digits + "\" cy=\"1e" + digits + "\" name=\"c\"/>");
         }},
        {"clip at the int limits",
         [](const Magazine& m) {
             // 3e9 lies above 2147483647, the largest 32-bit int, and 1e38 is still within the
             // range of a float. The nested item makes the player combine two such clips.
             m.document(
                 "<item clip=\"1\" x=\"-1\" w=\"3e9\" name=\"c\"><item clip=\"1\" x=\"-3e9\" w=\"1e38\" "
                 "h=\"-1e38\"/>"
                 "</item>");
         }},
        {"clip at the int limits through Change",
         [](const Magazine& m) {
             // Sets extreme values after loading, so they arrive through the command path instead
             // of the attribute parser.
             m.document(
                 "<item clip=\"1\" name=\"c\" onLoad=\"Change c w =3e9;Change c x =-1;Change c sx =1e30;"
                 "Change c h =-3e9;Change c cy =1e38\"/>");
         }},
        {"a timer starting the opener every tick",
         [](const Magazine& m) {
             m.write("data/cover.png", "x");
             m.document("<item name=\"c\" onLoad=\"SetTimer u 0 2147483647 Execute data\\cover.png\"/>");
         },
         {{"QUINTORA_OPENER", kRecorder}},
         [](const Magazine& m) {
             // The recorder appends one line per start, so the number of line feeds is the number
             // of starts. The lower bound shows that the opener was reached at all; the upper one
             // is 16 + 3 * 15 = 61.
             const std::string opened = Magazine::contents(m.scratch("opened.txt"));
             const auto starts = std::count(opened.begin(), opened.end(), '\n');
             EXPECT_GE(starts, 1);
             EXPECT_LE(starts, 16 + 3 * kEndWithinSeconds) << "a burst, then a few a second";
         }},
        {"Execute outside the magazine",
         [](const Magazine& m) {
             // The file really exists beside the magazine, so a refusal cannot be explained by a
             // missing target.
             std::ofstream(m.scratch("secret.txt")) << "x";
             m.document(
                 "<item name=\"c\" onLoad=\"Execute ..\\secret.txt;Execute /etc/passwd;"
                 "SetTimer u 0 1000 Execute ../secret.txt\"/>");
         },
         {{"QUINTORA_OPENER", kRecorder}},
         [](const Magazine& m) {
             // If the opener never ran, opened.txt does not exist and reads as empty. The message
             // on stderr shows that the commands were reached and turned down, not just skipped.
             EXPECT_EQ(Magazine::contents(m.scratch("opened.txt")), "");
             EXPECT_NE(m.errors().find("not inside the magazine folder"), std::string::npos);
         }},
        {"an opener shipped with the magazine",
         [](const Magazine& m) {
             m.write("data/page.txt", "x");
             // When run, the script leaves a file named after itself with .ran added. The empty
             // QUINTORA_OPENER below unsets the default opener, and both the empty entry and the
             // dot in PATH mean the current folder, which run() has made the magazine.
             m.write("xdg-open", "#!/bin/sh\necho ran > \"$0.ran\"\n");
             fs::permissions(m.folder() + "/xdg-open", fs::perms::owner_all);
             m.document("<item name=\"c\" onLoad=\"Execute data\\page.txt\"/>");
         },
         {{"QUINTORA_OPENER", ""}, {"PATH", ":.:/nowhere"}},
         [](const Magazine& m) { EXPECT_FALSE(fs::exists(m.folder() + "/xdg-open.ran")); }},
        {"thirty macros doubling",
         [](const Magazine& m) { m.document("<item name=\"c\" onLoad=\"M0\"/>" + fanningMacros(30, 2)); }},
        {"a key press fanning out ten-fold",
         [](const Magazine& m) {
             // Nine levels of ten calls would reach the last macro 10^9 times for a single press.
             // The item carries the macro on two handlers, and kScript presses both Enter and
             // Down.
             m.document("<item name=\"c\" w=\"1024\" h=\"768\" onSubmit=\"M0\" onDown=\"M0\"/>" +
                        fanningMacros(9, 10));
         }},
        {"a timer fanning out",
         [](const Magazine& m) {
             // Each tick would expand to 2^20 = 1048576 calls, and the next tick falls due while
             // that work is still going on.
             m.document("<item name=\"c\" onLoad=\"SetTimer t 0 100 M0\"/>" + fanningMacros(20, 2));
         }},
        {"placeholders growing exponentially",
         [](const Magazine& m) {
             m.document("<item name=\"c\" onLoad=\"E " + growingArguments(9) +
                        "\"/><macro command=\"E Change c x +{0}\"/>");
         }},
        {"many placeholders",
         [](const Magazine& m) {
             // 20000 argument words meet 30000 * 3 = 90000 placeholders, so a search through all
             // the words for each placeholder would be very costly.
             m.document("<item name=\"c\" onLoad=\"E " + repeat("ab ", 20000) + "\"/><macro command=\"E " +
                        repeat("{0}{1}{2}", 30000) + "\"/>");
         }},
        {"a 4 MB handler line",
         [](const Magazine& m) {
             // Eight bytes 500000 times: one handler of 4000000 characters, made of valid
             // commands.
             m.document("<item name=\"c\" onSubmit=\"" + repeat("Hide c; ", 500000) + "\"/>");
         }},
        {"a macro called with a million words",
         [](const Magazine& m) {
             // The macro uses none of its arguments, so what is tested is the splitting and
             // passing of the words.
             m.document("<item name=\"c\" onSubmit=\"M " + repeat("w ", 1000000) +
                        "\"/><macro command=\"M Hide c\"/>");
         }},
        // Elements at the most attributes they may have, all unknown.
        {"100 items with 1,000 unknown attributes each",
         [](const Magazine& m) {
             // 999 unknown attributes and the name make exactly 1000, the most that is accepted.
             // The next row goes past that bound and expects the message about it.
             std::string attributes;
             for (int i = 0; i < 999; ++i) attributes += " a" + std::to_string(i) + "=\"\"";
             std::string items;
             for (int i = 0; i < 100; ++i)
                 items += "<item name=\"c" + std::to_string(i) + "\"" + attributes + "/>";
             m.document(items);
         }},
        // The parser's cost for one element grows with the square of its attributes: minutes for these.
        {"an item with 900,000 attributes",
         [](const Magazine& m) {
             std::string attributes;
             for (int i = 0; i < 900000; ++i) attributes += " a" + std::to_string(i) + "=\"\"";
             m.document("<item name=\"c\"" + attributes + "/>");
         },
         {},
         [](const Magazine& m) {
             EXPECT_NE(m.errors().find("more than 1000 attributes"), std::string::npos) << m.errors();
         }},
        // A finding for each command once held more than 400 MB; the count of the rest stays exact.
        {"a handler line of 1,200,000 unknown commands (120,000 in the sanitizer build)",
         [](const Magazine& m) {
             // The numbering makes the names distinct, so equal findings cannot be merged into
             // one. Starting from q0 avoids an empty command before the first separator.
             std::string line = "q0";
             for (int i = 1; i < kUnknownCommands; ++i) line += ";q" + std::to_string(i);
             m.document("<item name=\"c\" onSubmit=\"" + line + "\"/>");
         },
         {},
         [](const Magazine& m) {
             // With 1200000 commands the line has to say 1199982 more findings. The exact number
             // proves that the findings not listed are still counted. On failure only the first
             // 2000 characters are shown.
             EXPECT_NE(
                 m.errors().find("\n... and " + std::to_string(kUnknownCommands - 18) + " more findings"),
                 std::string::npos)
                 << m.errors().substr(0, 2000);
         }},
    };
    // At four bytes a pixel, 65535 x 65535 would need about 17 GB. 30000 x 30000 needs 3.6 GB,
    // which fits in the 4 GiB address space and so is caught by the resident bound if it is
    // filled. The two narrow shapes need little memory and test a long side alone.
    const struct {
        std::uint32_t width, height;
    } claims[] = {{65535, 65535}, {16385, 1}, {1, 100000}, {30000, 30000}};
    for (const auto& claim : claims) {
        // The claim is captured by value because build runs after this loop, and rows() itself,
        // have ended.
        table.push_back(
            {"a PNG claiming " + std::to_string(claim.width) + " x " + std::to_string(claim.height),
             [claim, picture](const Magazine& m) {
                 // The same file serves as picture and as font in 200 pairs, so an image that
                 // cannot be loaded is asked for 400 times.
                 m.write(picture, quintora::test::claimingPng(claim.width, claim.height));
                 m.document(repeat("<item image=\"data\\p.png\"/><item font=\"data\\p.png\"/>", 200));
             }});
    }
    table.push_back({"a picture and a text visual scaled 1400 times", [](const Magazine& m) {
                         // 16 pixels scaled by 1400 give 22400 a side, about 2 GB at four bytes a
                         // pixel if the scaled picture were held in memory.
                         quintora::test::TestImage image(16, 16);
                         // The largest product is 255 * 997 = 254235, which stays below the alpha
                         // byte: every pixel remains opaque, and no two have the same colour.
                         for (std::size_t i = 0; i < image.pixels.size(); ++i)
                             image.pixels[i] = 0xFF000000u | (i * 997u);
                         quintora::test::savePng(image, m.folder() + "/data/small.png");
                         m.write("data/word.txt", "Word");
                         m.document(
                             "<item image=\"data\\small.png\" sx=\"1400\" sy=\"1400\"/>"
                             "<item image=\"data\\small.png\" sx=\"-1400\" sy=\"900\" x=\"300\"/>"
                             "<item image=\"data\\word.txt\" sx=\"1400\" sy=\"1400\"/>");
                     }});
    table.push_back({"a BMP claiming 70000 x 70000", [](const Magazine& m) {
                         // The 14-byte file header is followed by the start of a 40-byte info
                         // header: width, height, one plane, 32 bits a pixel. The zeros fill its
                         // last 24 bytes and leave 40 bytes of pixels. 70000 * 70000 is
                         // 4900000000, more than 32 bits can count.
                         m.write("data/p.bmp", "BM" + std::string(12, '\0') + le(40, 4) + le(70000, 4) +
                                                   le(70000, 4) + le(1, 2) + le(32, 2) +
                                                   std::string(64, '\0'));
                         m.document(repeat("<item image=\"data\\p.bmp\"/>", 100));
                     }});
    // The repeated piece is 17 bytes long, hence the division, which brings the document to about
    // 100 MiB.
    table.push_back({"a 100 MB document",
                     [](const Magazine& m) { m.document(repeat("<item name=\"c\"/>\n", (100 << 20) / 17)); },
                     {},
                     [](const Magazine& m) {
                         EXPECT_NE(m.errors().find("Mag data corrupted"), std::string::npos) << m.errors();
                         EXPECT_NE(m.errors().find("larger than 64 MB"), std::string::npos) << m.errors();
                     }});
    // Seven bytes each make 14 MB, well under the size bound, so it is the element count that has
    // to stop this document.
    table.push_back({"two million empty elements",
                     [](const Magazine& m) { m.document(repeat("<item/>", 2000000)); },
                     {},
                     [](const Magazine& m) {
                         EXPECT_NE(m.errors().find("more than 100000 elements"), std::string::npos)
                             << m.errors();
                     }});
    // With the 11 bytes of the doc tags the file ends 5 bytes short of 64 MiB, so it is not turned
    // away for its size and its content has to be processed.
    table.push_back({"a document of line feeds at the size bound",
                     [](const Magazine& m) { m.document(std::string((64 << 20) - 16, '\n')); }});
    // 57 bytes a line and 900000 lines make about 51 MB of ordinary words with many places to
    // break a line.
    const std::string fiftyMegabytes =
        repeat("alpha beta gamma delta epsilon zeta eta theta iota kappa\n", 900000);
    // The second item lays out the same text with an extreme width.
    table.push_back({"a 50 MB text visual", [fiftyMegabytes](const Magazine& m) {
                         m.write("data/big.txt", fiftyMegabytes);
                         m.document(
                             "<item image=\"data\\big.txt\"/><item image=\"data\\big.txt\" w=\"1e9\"/>");
                     }});
    // 52428800 letters without a space or line feed, so there is no word boundary at which to
    // wrap.
    table.push_back({"a 50 MB text visual of one word", [](const Magazine& m) {
                         m.write("data/big.txt", std::string(50 << 20, 'W'));
                         m.document("<item image=\"data\\big.txt\"/>");
                     }});
    table.push_back({"a 50 MB TextItem of one-character lines", [](const Magazine& m) {
                         fs::copy_file(QUINTORA_SOURCE_DIR "/data/fonts/text.png",
                                       m.folder() + "/data/font.png");
                         // 25 << 20 is 26214400 lines of two bytes, so any bookkeeping kept for
                         // each line quickly outweighs the text itself. The onLoad command below
                         // then sets an extreme offset.
                         m.write("data/big.txt", repeat("a\n", 25 << 20));
                         m.document(
                             "<item font=\"data\\font.png\" image=\"data\\big.txt\" w=\"500\" h=\"400\" "
                             "onLoad=\"Change me oy =1e9\"/>");
                     }});
    // The leftover is planted in the settings folder the player is given. Afterwards it must be
    // gone, while the real settings file beside it must exist.
    table.push_back({"stray settings temporaries",
                     [](const Magazine& m) {
                         m.document("<item name=\"c\"/>");
                         fs::create_directories(m.config() + "/Brenwick/Quintora");
                         std::ofstream(m.config() + "/Brenwick/Quintora/windowed.Ab12Cd") << "x";
                     },
                     {},
                     [](const Magazine& m) {
                         EXPECT_FALSE(fs::exists(m.config() + "/Brenwick/Quintora/windowed.Ab12Cd"));
                         EXPECT_TRUE(fs::exists(m.config() + "/Brenwick/Quintora/windowed"));
                     }});
    // A relative value would resolve against the current folder, which is the magazine. Nothing
    // creates the home folder beforehand, so the second expectation also shows that the player
    // makes the whole path itself.
    table.push_back({"a relative XDG_CONFIG_HOME",
                     [](const Magazine& m) { m.document("<item name=\"c\"/>"); },
                     {{"XDG_CONFIG_HOME", "cfg"}, {"HOME", kHome}},
                     [](const Magazine& m) {
                         EXPECT_FALSE(fs::exists(m.folder() + "/cfg")) << "settings stay out of the magazine";
                         EXPECT_TRUE(fs::exists(m.scratch("home/.config/Brenwick/Quintora/windowed")));
                     }});
    table.push_back({"a music folder of 10,000 links to one module",
                     [](const Magazine& m) {
                         fs::copy_file(QUINTORA_SOURCE_DIR "/data/Zelph Part/Harbour Lights.mod",
                                       m.folder() + "/data/one.mod");
                         fs::create_directories(m.folder() + "/data/Zelph Part");
                         for (int i = 0; i < 10000; ++i) {
                             // The target is relative to the music folder, so it leads back to
                             // data/one.mod. Counting from 10000 gives every name five digits, so
                             // sorting by name equals sorting by number.
                             fs::create_symlink("../one.mod", m.folder() + "/data/Zelph Part/" +
                                                                  std::to_string(10000 + i) + ".mod");
                         }
                         m.document("<item name=\"c\"/>");
                     },
                     {},
                     [](const Magazine& m) {
                         const std::string out = Magazine::contents(m.scratch("stdout.txt"));
                         // Counts the load messages on stdout. At least one shows that the folder
                         // was read, the upper bound that the 10000 entries were not all loaded,
                         // and the message on stderr that the rest were reported.
                         std::size_t loads = 0;
                         for (std::size_t at = out.find("Loading "); at != std::string::npos;
                              at = out.find("Loading ", at + 1)) {
                             ++loads;
                         }
                         EXPECT_GE(loads, 1u);
                         EXPECT_LE(loads, 128u);
                         EXPECT_NE(m.errors().find("are left out"), std::string::npos) << m.errors();
                     }});
    // An extreme rate, an extreme channel count, and a rate that is merely too high for ordinary
    // audio; claimingWave shows how the derived fields wrap for the first two.
    const struct {
        std::uint32_t rate;
        std::uint16_t channels;
    } waves[] = {{2000000000, 2}, {44100, 60000}, {400000, 1}};
    for (const auto& wave : waves) {
        table.push_back({"music claiming " + std::to_string(wave.rate) + " Hz, " +
                             std::to_string(wave.channels) + " channels",
                         [wave](const Magazine& m) {
                             // The same bytes are placed as music and as a sound effect, so both
                             // ways of loading audio meet them.
                             m.write("data/Zelph Part/a.wav", claimingWave(wave.rate, wave.channels));
                             m.write("data/sfx.wav", claimingWave(wave.rate, wave.channels));
                             m.document("<item name=\"c\" onLoad=\"PlaySfx data\\sfx.wav\"/>");
                         }});
    }
    // Every kind of content as a FIFO (which once blocked the open for ever) and as a huge file.
    const auto everyKind = [](const std::string& stem, const std::string& text) {
        // The text file is named three times: with the font under test, with font.png, which the
        // rows copy in as a real font, and as a plain text visual. A font that fails to load
        // therefore does not keep the text from being tried.
        return "<item image=\"data\\" + stem + ".png\"/><item font=\"data\\" + stem +
               ".png\" image=\"data\\" + text + "\"/><item font=\"data\\font.png\" image=\"data\\" + text +
               "\" w=\"500\" h=\"400\"/>" + "<item image=\"data\\" + text +
               "\" name=\"c\" onLoad=\"PlaySfx data\\" + stem + ".wav\"/>";
    };
    table.push_back(
        {"FIFOs as picture, font, text file, sound effect and music", [everyKind](const Magazine& m) {
             fs::copy_file(QUINTORA_SOURCE_DIR "/data/fonts/text.png", m.folder() + "/data/font.png");
             for (const char* name : {"data/f.png", "data/f.txt", "data/f.wav", "data/Zelph Part/a.mod",
                                      "data/Zelph Part/b.ogg", "data/Zelph Part/c.wav"}) {
                 // No process ever opens these for writing, so a plain blocking open for reading
                 // would wait until the deadline.
                 m.fifo(name);
             }
             m.document(everyKind("f", "f.txt"));
         }});
    table.push_back(
        {"huge files as picture, font, text file, sound effect and music", [everyKind](const Magazine& m) {
             fs::copy_file(QUINTORA_SOURCE_DIR "/data/fonts/text.png", m.folder() + "/data/font.png");
             for (const char* name : {"data/h.png", "data/h.txt", "data/h.wav", "data/Zelph Part/a.mod",
                                      "data/Zelph Part/b.ogg", "data/Zelph Part/c.wav"}) {
                 // 8 GiB is twice the address space the player normally gets, so reading or
                 // mapping such a file whole cannot succeed there.
                 m.sparse(name, std::uintmax_t{8} << 30);
             }
             m.document(everyKind("h", "h.txt"));
         }});
    // No document is written here: the FIFO takes its place, and the player must still come to a
    // normal exit.
    table.push_back({"the document is a FIFO", [](const Magazine& m) { m.fifo("data/Quintora.ZRK"); }});
    // The device never reports an end of file, so a read up to the end would go on until memory
    // ran out.
    table.push_back({"the document links to /dev/zero",
                     [](const Magazine& m) { m.link("/dev/zero", "data/Quintora.ZRK"); }});
    table.push_back({"a huge document",
                     [](const Magazine& m) { m.sparse("data/Quintora.ZRK", std::uintmax_t{8} << 30); }});
    // The script has no close, so only the signal can end this run before the deadline. The
    // default action of SIGTERM would leave exitCode at -1; a code of 0 therefore requires the
    // player to catch the signal and shut down normally, even in the middle of loading.
    table.push_back({"SIGTERM while items read huge text files",
                     [](const Magazine& m) {
                         fs::copy_file(QUINTORA_SOURCE_DIR "/data/fonts/text.png",
                                       m.folder() + "/data/font.png");
                         m.sparse("data/h.txt", std::uintmax_t{2} << 30);
                         // 2000 items of 2 GiB each keep the loading busy well past the 1500 ms
                         // after which the signal is sent.
                         m.document(repeat("<item font=\"data\\font.png\" image=\"data\\h.txt\"/>", 2000));
                     },
                     {},
                     {},
                     "wait 100\nkey Enter\n",
                     1500});
    // A stranger's magazine must not show or play the reader's own files.
    table.push_back(
        {"content paths leading outside the magazine",
         [](const Magazine& m) {
             fs::copy_file(QUINTORA_SOURCE_DIR "/data/fonts/text.png", m.scratch("font.png"));
             std::ofstream(m.scratch("article.txt")) << "the reader's own words";
             fs::create_directories(m.scratch("music"));
             // Written relative to the magazine, this lands in the music folder beside it, which
             // the link below then presents as the magazine's own.
             m.write("../music/outside.wav", claimingWave(44100, 2));
             m.write("../sfx.wav", claimingWave(44100, 2));
             // These links have harmless names inside data but lead out, so a check of the path
             // text alone would let them through.
             m.link(m.scratch("music"), "data/Zelph Part");
             m.link(m.scratch("font.png"), "data/font.png");
             m.link(m.scratch("article.txt"), "data/article.txt");
             m.link("/etc", "data/etc");
             // Covers parent steps, absolute paths and links. Surplus parent steps stop at the
             // root folder, so the eight in the first item reach it from any magazine no more than
             // eight levels deep.
             m.document(
                 "<item font=\"..\\..\\..\\..\\..\\..\\..\\..\\etc\\passwd\" image=\"data\\etc\\passwd\"/>"
                 "<item font=\"data\\font.png\" image=\"data\\article.txt\"/>"
                 "<item image=\"/etc/passwd.txt\"/><item image=\"..\\font.png\"/>"
                 "<item name=\"c\" onLoad=\"PlaySfx ..\\sfx.wav;PlaySfx data\\..\\..\\sfx.wav\"/>");
         },
         {},
         [](const Magazine& m) {
             // The music file must not be mentioned on stdout at all, and both sound effects must
             // be reported with the path as the document wrote it, even the one that enters data
             // before climbing out.
             const std::string out = Magazine::contents(m.scratch("stdout.txt"));
             EXPECT_EQ(out.find("outside.wav"), std::string::npos) << out;
             EXPECT_NE(out.find("Error: ..\\sfx.wav\n"), std::string::npos) << "not played: " << out;
             EXPECT_NE(out.find("Error: data\\..\\..\\sfx.wav\n"), std::string::npos) << out;
         }});
    // Folders named like a URL's scheme once let the text as written reach the opener.
    table.push_back({"Execute of names that read as URLs or options",
                     [](const Magazine& m) {
                         // Repeated slashes count as one in a path, so the text of the first
                         // Execute, read as a path, names this existing file inside the folder
                         // called https: in the magazine.
                         m.write("https:/evil.example/x", "x");
                         m.write("file:/etc/passwd", "x");
                         m.write("-x", "x");
                         m.document(
                             "<item name=\"c\" onLoad=\"Execute https://evil.example/x;"
                             "Execute file:///etc/passwd;Execute -x;Execute --help\"/>");
                     },
                     {{"QUINTORA_OPENER", kRecorder}},
                     [](const Magazine& m) {
                         // The openers run at once and append in whatever order they get there.
                         const std::string inside = fs::canonical(m.folder()).string() + "/";
                         std::istringstream lines(Magazine::contents(m.scratch("opened.txt")));
                         // Ignores order but keeps duplicates, so a file opened twice would fail.
                         // No file named --help exists, which is why four commands give three
                         // entries.
                         std::multiset<std::string> opened;
                         for (std::string line; std::getline(lines, line);) opened.insert(line);
                         EXPECT_EQ(opened,
                                   (std::multiset<std::string>{inside + "https:/evil.example/x",
                                                               inside + "file:/etc/passwd", inside + "-x"}));
                     }});
    return table;
}

TEST(HostileContent, EveryMagazineEndsAtItsCloseWithinBoundedMemory) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        // A fresh folder for each row, removed at the end of the iteration, so nothing carries
        // over and everything that reads its files has to happen before then.
        const Magazine magazine;
        row.build(magazine);
        // A copy, since the row is const and the markers are replaced by paths of this row's
        // Magazine.
        std::vector<std::pair<std::string, std::string>> env = row.env;
        for (auto& [name, value] : env) {
            if (value == kHome) value = magazine.scratch("home");
            if (value == kRecorder) {
                value = magazine.scratch("opener.sh");
                // The recorder notes only its first argument, one line a start. The stream is
                // closed at the end of the statement, before the file is made executable and run.
                std::ofstream(value) << "#!/bin/sh\necho \"$1\" >> " << magazine.scratch("opened.txt")
                                     << "\n";
                fs::permissions(value, fs::perms::owner_all);
            }
        }
        const Outcome outcome = magazine.run(env, row.script, row.terminateAfterMs);
        // Expectations instead of assertions, so one failing row does not keep the rest from
        // running; the trace above names the row that failed.
        EXPECT_EQ(outcome.exitCode, 0) << "ended after " << outcome.seconds << " s\n" << magazine.errors();
        EXPECT_LT(outcome.peakResidentKb, kMaxResidentKb);
        if (row.check) row.check(magazine);
        std::printf("  %-48s exit %d  %5.1f s  peak %6ld KB\n", row.name.c_str(), outcome.exitCode,
                    outcome.seconds, outcome.peakResidentKb);
    }
}

}  // namespace
