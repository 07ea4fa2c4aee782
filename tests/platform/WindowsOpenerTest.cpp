// Execute on Windows (run under Wine): the shell opens files inside the magazine folder, whatever letter
// case or separators the document uses, and refuses files outside it and requests beyond the rate. The
// opener is a batch file that writes the path it was given, so each test sees what the shell started.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "TempFolder.h"
#include "platform/ContentSource.h"
#include "platform/Opener.h"

namespace quintora {
namespace {

namespace fs = std::filesystem;

class WindowsOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        magazine_ = fs::path(root_.path()) / "magazine";
        fs::create_directories(magazine_ / "data" / "docs");
        std::ofstream(magazine_ / "data" / "docs" / "Readme.txt") << "inside";
        std::ofstream(fs::path(root_.path()) / "secret.txt") << "outside";
        const fs::path opener = fs::path(root_.path()) / "opener.cmd";
        std::ofstream(opener) << "@echo %~1> \"" << (fs::path(root_.path()) / "opened.txt").string()
                              << "\"\r\n";
        _putenv_s("QUINTORA_OPENER", opener.string().c_str());
        previous_ = fs::current_path();
        fs::current_path(magazine_);
        // The suite reads its fixtures from anywhere; Execute is confined to the magazine folder here.
        useContentSource(folderContentSource("."));
        openerRateLimit().reset();
    }
    void TearDown() override {
        useContentSource(folderContentSource("/"));
        fs::current_path(previous_);
        _putenv_s("QUINTORA_OPENER", "");
        openerRateLimit().reset();
    }
    // The path the opener wrote, waiting for the shell to have run it; "" when it never did.
    std::string opened() const {
        const fs::path marker = fs::path(root_.path()) / "opened.txt";
        for (int i = 0; i < 600 && !fs::exists(marker); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::ifstream in(marker);
        std::string line;
        std::getline(in, line);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        return line;
    }

    TempFolder root_;
    fs::path magazine_;
    fs::path previous_;
};

TEST_F(WindowsOpenerTest, OpensAFileInsideTheMagazineByItsResolvedPath) {
    ASSERT_TRUE(openWithDesktop("data\\DOCS\\readme.TXT"));
    const std::string path = opened();
    EXPECT_TRUE(fs::equivalent(fs::path(path), magazine_ / "data" / "docs" / "Readme.txt")) << path;
}

TEST_F(WindowsOpenerTest, RefusesFilesOutsideTheMagazineAndMissingOnes) {
    EXPECT_FALSE(openWithDesktop("..\\secret.txt"));
    EXPECT_FALSE(openWithDesktop((fs::path(root_.path()) / "secret.txt").string()));
    EXPECT_FALSE(openWithDesktop("data\\docs\\missing.txt"));
    EXPECT_FALSE(openWithDesktop("data\\docs"));
}

TEST_F(WindowsOpenerTest, RequestsBeyondTheBurstAreRefused) {
    // Refused requests count as well: sixteen go through the limit, the seventeenth does not.
    for (int i = 0; i < 16; ++i) EXPECT_FALSE(openWithDesktop("data\\docs\\missing.txt")) << i;
    EXPECT_FALSE(openWithDesktop("data\\docs\\Readme.txt"));
}

}  // namespace
}  // namespace quintora
