// The font tool run as an author runs it: its help, its answers to unusable arguments, and the images it
// writes for the options it is given.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fontgen/FontImage.h"
#include "testing/TestImage.h"

namespace {

namespace fs = std::filesystem;

// Runs the built fontgen binary through the shell, in a fresh temporary folder for each test, and
// judges it by its exit status, its two output streams and the files it leaves. The fixture's run
// returns one ToolRun per call and may be called repeatedly within a test, later calls replacing
// the captured text files. The tests expect status 0 for success, 1 for a file that cannot be read
// or written, and 2 for unusable arguments.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class FontgenTool : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X's, so it needs a writable buffer; the
        // string holds the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "quintora-fontgen-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string contents(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    // Runs fontgen in the temporary folder with `args` as a shell word list.
    ToolRun run(const std::string& args) const {
        // The macro must be a string literal, since it is joined to its neighbours at compile
        // time. `args` stays outside the quotes so that the shell splits it into words.
        const std::string command =
            "cd '" + folder + "' && '" FONTGEN_BINARY "' " + args + " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        // WEXITSTATUS has meaning only after a normal exit, so -1, which no exit status equals,
        // stands for the other endings.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contents(folder + "/out.txt"),
                contents(folder + "/err.txt")};
    }

    std::string folder;
};

TEST_F(FontgenTool, HelpGoesToStandardOutput) {
    const ToolRun help = run("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("usage: quintora-fontgen [OPTIONS] OUT.png\n")) << help.out;
    for (const char* option : {"--cell W H", "--size PX", "--face FILE", "--pattern", "exit status"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(help.err, "");
}

TEST_F(FontgenTool, UnusableArgumentsSayWhatIsWrongAndEnd2) {
    struct Case {
        const char* args;
        const char* message;
    };
    // The second case shows that --cell takes the next two words whatever they are: font.png is
    // read as the height and reported as such.
    const Case cases[] = {
        {"", "name the image to write"},
        {"--cell 16 font.png", "--cell 16 font.png: width and height are whole numbers from 4 to 256"},
        {"--cell 3 16 font.png", "--cell 3 16: width and height are whole numbers from 4 to 256"},
        {"--cell 16 16px font.png", "--cell 16 16px: width and height are whole numbers from 4 to 256"},
        {"--cell 16", "--cell needs a width and a height"},
        {"--size 0 font.png", "--size 0: a whole number from 1 to 512"},
        {"--size", "--size needs a pixel size"},
        {"--face", "--face needs a font file"},
        {"--pattern --face x.ttf font.png", "--pattern draws no face"},
        {"--colour red font.png", "unknown option --colour"},
        {"one.png two.png", "one output file only, not both one.png and two.png"},
    };
    for (const Case& c : cases) {
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.err.find(std::string("quintora-fontgen: ") + c.message), std::string::npos)
            << c.args << "\n"
            << r.err;
        EXPECT_NE(r.err.find("Try 'quintora-fontgen --help'."), std::string::npos) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        // The cases share one folder, so an image written by one would also fail the cases after
        // it.
        EXPECT_FALSE(fs::exists(folder + "/font.png")) << c.args;
    }
}

TEST_F(FontgenTool, FailuresToReadOrWriteEnd1) {
    const ToolRun noFace = run("--face missing.ttf font.png");
    EXPECT_EQ(noFace.exitCode, 1);
    // The text after the file name is left open; just the prefix is fixed.
    EXPECT_TRUE(noFace.err.starts_with("quintora-fontgen: missing.ttf: ")) << noFace.err;
    const ToolRun noFolder = run("--pattern no/such/folder/font.png");
    EXPECT_EQ(noFolder.exitCode, 1);
    EXPECT_EQ(noFolder.err, "quintora-fontgen: cannot write no/such/folder/font.png\n");
}

TEST_F(FontgenTool, WritesTheImageTheOptionsAskFor) {
    ASSERT_EQ(run("--pattern --cell 8 12 pattern.png").exitCode, 0);
    const std::string expected = folder + "/expected.png";
    // The expected file goes through the same writer, so the bytes can be compared directly and a
    // difference points to how the tool passed on its options.
    ASSERT_TRUE(quintora::fontgen::writePng(expected, quintora::fontgen::makePatternFont(8, 12)));
    EXPECT_EQ(contents(folder + "/pattern.png"), contents(expected));

    const ToolRun face = run("--cell 20 24 --size 15 face.png");
    ASSERT_EQ(face.exitCode, 0) << face.err;
    EXPECT_EQ(face.out + face.err, "");
    const quintora::test::TestImage image = quintora::test::loadImage(folder + "/face.png");
    // The image is 16 cells each way: 16 x 20 = 320 and 16 x 24 = 384.
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 384);
}

}  // namespace
