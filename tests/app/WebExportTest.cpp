// quintora --export-web from an installed layout (bin/quintora beside share/quintora/web): what lands in
// the folder for a magazine folder and for its zip, and the refusals that leave nothing behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/ZipMaker.h"

namespace quintora {
namespace {

namespace fs = std::filesystem;

// Builds a throwaway installation in the temporary directory, runs the real program from it as a
// child process, and judges it by its exit code, its standard error and the files it leaves. SetUp
// lays out the program, small web files and a magazine; a test then calls run() and compares files
// through contents(). Each run() replaces `errors`, so a test has to look at it before the next
// call. A file that cannot be opened reads as an empty string, so a missing one fails a comparison
// with text.
std::string contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

class WebExport : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quintora-export-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so `pattern` must be a writable string and
        // holds the real folder name only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "usr/bin");
        fs::copy_file(QUINTORA_BINARY, root / "usr/bin/quintora");
        // Each web file holds its own name, so a test sees not only that a file arrived but that
        // it is the right one.
        for (const char* file :
             {"index.html", "player.js", "quintora.js", "quintora.wasm", "fonts/face.ttf"}) {
            fs::create_directories((root / "usr/share/quintora/web" / file).parent_path());
            std::ofstream(root / "usr/share/quintora/web" / file) << "page file " << file;
        }
        const fs::path magazine = root / "magazine";
        // The document spells the picture with a backslash and a capital letter, while the file on
        // disk is img/a.png. The export has to match the two to reach it.
        write(magazine / "data/Quintora.ZRK", "<m><item name=\"a\" image=\"img\\A.png\"/></m>");
        write(magazine / "img/a.png", "picture");
        write(magazine / "unused.bin", "not reached");
    }
    void TearDown() override { fs::remove_all(root); }

    static void write(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // The installed program with `args`; its standard error is kept in `errors`.
    int run(const std::vector<std::string>& args, const fs::path& program = {}) {
        const std::string binary = (program.empty() ? root / "usr/bin/quintora" : program).string();
        const std::string err = (root / "stderr.txt").string();
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Only the child's stderr is redirected. Codes 126 (no redirect) and 127 (no exec)
            // differ from the 0 and 2 the tests expect, and _exit keeps the child from running the
            // test process's exit handlers.
            if (!std::freopen(err.c_str(), "w", stderr)) ::_exit(126);
            std::vector<char*> argv{const_cast<char*>(binary.c_str())};
            for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            ::execv(binary.c_str(), argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Read only after waitpid, when the child has written everything it will.
        errors = contents(err);
        // A program killed by a signal gives -1, which no test takes for success or for a refusal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path root;
    std::string errors;
};

TEST_F(WebExport, AFolderGivesThePageAndTheFilesItsDocumentReaches) {
    const fs::path out = root / "site";
    ASSERT_EQ(run({"--export-web", out.string(), (root / "magazine").string()}), 0) << errors;
    EXPECT_EQ(contents(out / "index.html"), "page file index.html");
    EXPECT_EQ(contents(out / "fonts/face.ttf"), "page file fonts/face.ttf");
    EXPECT_EQ(contents(out / "img/a.png"), "picture");
    // No document names this file, so copying the whole folder would fail here.
    EXPECT_FALSE(fs::exists(out / "unused.bin"));
    // The manifest is compared byte for byte: it lists the document itself too, and the picture
    // under its spelling on disk, not the one in the document.
    EXPECT_EQ(contents(out / "manifest.json"), "[\n\"data/Quintora.ZRK\",\n\"img/a.png\"\n]\n");
}

TEST_F(WebExport, AZipIsCopiedForThePageToUnpack) {
    // The magazine lies one folder down inside the zip, so the program has to find it there.
    const std::string zip = makeZip({{"Issue/data/Quintora.ZRK", "<m/>"}});
    write(root / "issue.zip", zip);
    const fs::path out = root / "site";
    ASSERT_EQ(run({"--export-web", out.string(), (root / "issue.zip").string()}), 0) << errors;
    EXPECT_EQ(contents(out / "magazine.zip"), zip);
    EXPECT_FALSE(fs::exists(out / "manifest.json"));
}

TEST_F(WebExport, RefusalsEnd2AndWriteNothing) {
    write(root / "plain.zip", makeZip({{"readme.txt", "no magazine"}}));
    write(root / "full/old.txt", "something");
    // This copy of the program has no share folder beside its bin, so it finds no web files to
    // export.
    fs::create_directories(root / "alone/bin");
    fs::copy_file(QUINTORA_BINARY, root / "alone/bin/quintora");
    struct Row {
        std::vector<std::string> args;
        fs::path program;
        // An empty `program` means the installed one. All rows that name a fresh output folder use
        // the same "a", which therefore must still be absent after every row.
        const char* says;
    } rows[] = {
        {{"--export-web", (root / "a").string(), (root / "plain.zip").string()}, {}, "holds no magazine"},
        {{"--export-web", (root / "a").string(), (root / "nothing").string()}, {}, "does not exist"},
        {{"--export-web", (root / "full").string(), (root / "magazine").string()}, {}, "is not empty"},
        {{"--export-web", (root / "a").string(), (root / "magazine").string()},
         root / "alone/bin/quintora",
         "no browser player is installed"},
        {{"--export-web"}, {}, "needs a folder OUT"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(run(row.args, row.program), 2) << row.says;
        EXPECT_NE(errors.find(row.says), std::string::npos) << errors;
        EXPECT_FALSE(fs::exists(root / "a")) << row.says;
    }
    // The folder refused for not being empty keeps what it held.
    EXPECT_EQ(contents(root / "full/old.txt"), "something");
}

}  // namespace
}  // namespace quintora
