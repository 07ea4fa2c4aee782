// SendEvent's receivers and their order, Execute through a recording opener, and ExitApp.
#include "script/SystemCommands.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ScriptFixture.h"
#include "platform/Opener.h"

namespace quintora::testing {
namespace {

class SendEventTest : public ScriptTest {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        commandRegistry().add("SendEvent", &commands::SendEvent);
        // The sender S has children C1 and C2 (C2 in front); D1 and D2 are drawn, D1 topmost. Every Up
        // handler records its Item and reports false, so each delivery is seen.
        sender_ = item("S");
        for (const char* name : {"C1", "C2"}) sender_->addChild(item(name));
        for (const char* name : {"D1", "D2"}) sceneState().drawnItems.push_back(item(name));
        for (Sprite* sprite : sceneState().allSprites) {
            auto* each = static_cast<Item*>(sprite);
            each->onUp = "Hide " + each->name;
            each->onSubmit = "Activate " + each->name;
        }
        sceneState().mousePos = Vec3{7, 8, 0};
    }

    static std::vector<std::string> receivers() {
        std::vector<std::string> out;
        for (const Call& call : calls()) out.push_back(call.command + " " + call.args);
        return out;
    }

    Item* sender_ = nullptr;
};

TEST_F(SendEventTest, OffersTheEventToSenderChildrenThenDrawnItems) {
    const std::vector<std::string> all = {"Hide S", "Hide C2", "Hide S", "Hide C1",
                                          "Hide S", "Hide D1", "Hide D2"};
    const std::vector<std::string> drawnOnly = {"Hide D1", "Hide D2"};
    const struct {
        std::string args;
        bool withSender;
        std::vector<std::string> expected;
    } cases[] = {
        {"Up", true, all},
        {"Up TOTAL", true, drawnOnly},
        {"Up  TOTAL", true, drawnOnly},
        {"Up total", true, all},
        {"Up TOTAL now", true, all},
        {"Up", false, drawnOnly},  // from a timer
        {"Submit", false, {"Activate D1", "Activate D2"}},
        {"up", true, {}},
        {"SubmitUp", true, {}},
        {" Up", true, {}},
        {"SendEvent", true, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.args);
        calls().clear();
        EXPECT_FALSE(commands::SendEvent(row.args, Vec3{1, 2, 0}, row.withSender ? sender_ : nullptr));
        EXPECT_EQ(receivers(), row.expected);
    }
    EXPECT_EQ(lastPosition().x, 7) << "events carry mousePos";
}

TEST_F(SendEventTest, StopsAtTheFirstItemThatHandlesIt) {
    sceneState().drawnItems.front()->onUp = "Ok D1";
    EXPECT_TRUE(commands::SendEvent("Up TOTAL", Vec3{}, sender_));
    EXPECT_EQ(receivers(), std::vector<std::string>{"Ok D1"});
}

TEST_F(SendEventTest, AHandlerSendingItsOwnEventEnds) {
    sender_->onUp = "SendEvent Up";
    EXPECT_FALSE(runCommandLine("SendEvent Up", Vec3{}, sender_));
    EXPECT_TRUE(runCommandLine("Ok after", Vec3{}, nullptr)) << "the engine recovers";
}

TEST_F(ScriptTest, ExitAppRequestsQuitAndTheLineGoesOn) {
    commandRegistry().add("ExitApp", &commands::ExitApp);
    EXPECT_TRUE(runCommandLine("ExitApp;Hide menu", Vec3{}, nullptr));
    EXPECT_TRUE(sceneState().quitRequested);
    EXPECT_EQ(calls(), (std::vector<Call>{{"Hide", "menu", "-"}}));
}

// Execute with a stand-in opener that writes how many arguments it got, and the first one, to a file.
class ExecuteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("quintora-execute-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        const std::filesystem::path opener = folder_ / "opener.sh";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > seen.tmp && mv seen.tmp seen\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        ::setenv("QUINTORA_OPENER", opener.c_str(), 1);
        openerRateLimit().reset();
    }

    void TearDown() override {
        openerRateLimit().reset();
        ::unsetenv("QUINTORA_OPENER");
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    // What the opener wrote, waiting for it to run (it is started, not waited for).
    static std::string seen() {
        for (int attempt = 0; attempt < 500 && !std::filesystem::exists("seen"); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream file("seen");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path folder_;
    std::filesystem::path previous_;
};

TEST_F(ExecuteTest, HandsTheWholeNameToTheOpenerAsOneArgument) {
    const std::string name = "my film; rm -rf $HOME `x`.avi";
    std::ofstream(folder_ / name) << "video";
    EXPECT_TRUE(commands::Execute(name, Vec3{}, nullptr));
    EXPECT_EQ(seen(), "1\n" + std::filesystem::canonical(folder_ / name).string() + "\n");
    // The intermediate child is reaped at once and the opener belongs to the system: no child is left.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
}

// The opener gets the absolute path of the file the name leads to, never the text as written: a name
// that reads as an option or a URL (with folders of those names in the magazine) reaches it as a path.
TEST_F(ExecuteTest, TheOpenerGetsTheAbsolutePathOfTheFileInside) {
    const std::string inside = std::filesystem::canonical(folder_).string();
    std::filesystem::create_directories(folder_ / "data");
    std::filesystem::create_directories(folder_ / "https:" / "evil.example");
    std::filesystem::create_directories(folder_ / "file:" / "etc");
    std::ofstream(folder_ / "data" / "Clip.avi") << "video";
    std::ofstream(folder_ / "--help") << "x";
    std::ofstream(folder_ / "https:" / "evil.example" / "x") << "x";
    std::ofstream(folder_ / "file:" / "etc" / "passwd") << "x";
    const struct {
        const char* written;
        const char* opened;  // below the magazine folder
    } rows[] = {
        {"DATA\\clip.avi", "/data/Clip.avi"},
        {"--help", "/--help"},
        {"https://evil.example/x", "/https:/evil.example/x"},
        {"file:///etc/passwd", "/file:/etc/passwd"},
    };
    for (const auto& row : rows) {
        std::filesystem::remove(folder_ / "seen");
        openerRateLimit().reset();
        EXPECT_TRUE(commands::Execute(row.written, Vec3{}, nullptr)) << row.written;
        EXPECT_EQ(seen(), "1\n" + inside + row.opened + "\n") << row.written;
    }
}

TEST_F(ExecuteTest, FailsForAMissingFileOrOpener) {
    EXPECT_FALSE(commands::Execute("missing.avi", Vec3{}, nullptr));
    EXPECT_FALSE(commands::Execute("Execute", Vec3{}, nullptr));
    std::ofstream(folder_ / "present.avi") << "video";
    ::setenv("QUINTORA_OPENER", (folder_ / "no-such-opener").c_str(), 1);
    EXPECT_FALSE(commands::Execute("present.avi", Vec3{}, nullptr));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "seen"));
}

// Only files inside the magazine folder, once links and ".." are resolved, reach the opener; each refused
// name is said once on standard error.
TEST_F(ExecuteTest, OpensOnlyFilesInsideTheMagazineFolder) {
    const std::filesystem::path outside =
        folder_.parent_path() / ("quintora-outside-" + std::to_string(::getpid()));
    std::ofstream(outside) << "secret";
    std::filesystem::create_directories(folder_ / "data");
    std::ofstream(folder_ / "data" / "page.avi") << "video";
    std::filesystem::create_symlink(outside, folder_ / "data" / "link.avi");
    std::filesystem::create_directory_symlink("/", folder_ / "root");
    const struct {
        std::string name;
        bool opens;
    } rows[] = {
        {"data/page.avi", true},
        {"data/../data/page.avi", true},
        {(folder_ / "data" / "page.avi").string(), true},
        {"../" + outside.filename().string(), false},
        {outside.string(), false},
        {"data/link.avi", false},
        {"root/etc/hostname", false},
        {"/etc/passwd", false},
        {".", false},
    };
    for (const auto& row : rows) {
        std::filesystem::remove(folder_ / "seen");
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(commands::Execute(row.name, Vec3{}, nullptr), row.opens) << row.name;
        const std::string said = ::testing::internal::GetCapturedStderr();
        if (row.opens) {
            EXPECT_NE(seen(), "") << row.name;
            EXPECT_EQ(said, "");
        } else {
            EXPECT_NE(said.find("not inside the magazine folder"), std::string::npos) << row.name;
        }
    }
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(commands::Execute("/etc/passwd", Vec3{}, nullptr));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "said once per name";
    std::filesystem::remove(outside);
}

// A timer can ask for the opener thousands of times a frame: a burst of 16 starts, then about three a
// second, and the refusal is said once.
TEST_F(ExecuteTest, StartsAreBoundedInRate) {
    std::ofstream(folder_ / "page.avi") << "video";
    ::setenv("QUINTORA_OPENER", "/bin/true", 1);
    ::testing::internal::CaptureStderr();
    int started = 0;
    const auto begun = std::chrono::steady_clock::now();
    for (int call = 0; call < 40; ++call) started += commands::Execute("page.avi", Vec3{}, nullptr) ? 1 : 0;
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The burst, and what refilled while the calls ran (nothing, unless a slow build took a third of a
    // second for them).
    EXPECT_GE(started, 16);
    EXPECT_LE(started, 16 + static_cast<int>(took * 3));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // Found by fuzzing: refused requests cost a folder search each, so they count as well.
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(commands::Execute("../elsewhere.avi", Vec3{}, nullptr));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "refused before the name is even resolved";

    RateLimit limit(16, 3);
    const struct {
        double at;
        bool allowed;
    } steps[] = {{100.0, true},   {100.0, false}, {100.2, false}, {100.34, true},
                 {100.34, false}, {99.0, false},  {1000.0, true}};
    for (int burst = 0; burst < 15; ++burst) ASSERT_TRUE(limit.take(100.0));
    for (const auto& step : steps) EXPECT_EQ(limit.take(step.at), step.allowed) << step.at;
}

// The opener is looked up on absolute PATH entries only: an empty or relative entry would find the copy a
// magazine ships in its own folder. It gets none of our descriptors beyond the standard three.
TEST_F(ExecuteTest, OpenerComesFromAbsolutePathEntriesAndInheritsNoDescriptor) {
    std::ofstream(folder_ / "page.avi") << "video";
    const int leaked = ::open((folder_ / "page.avi").c_str(), O_RDONLY);
    ASSERT_GE(leaked, 3);
    const std::filesystem::path opener = folder_ / "fake-open";
    std::ofstream(opener) << "#!/bin/sh\nPATH=/usr/bin:/bin\nreadlink /proc/$$/fd/" << leaked
                          << " > fds.tmp; echo done >> fds.tmp; mv fds.tmp seen\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    ::setenv("QUINTORA_OPENER", "fake-open", 1);
    const char* saved = std::getenv("PATH");
    const std::string previousPath = saved != nullptr ? saved : "";
    const struct {
        std::string path;
        bool opens;
    } rows[] = {{"", false},
                {":", false},
                {".", false},
                {"./:/nowhere", false},
                {folder_.string(), true},
                {"/nowhere::" + folder_.string(), true}};
    for (const auto& row : rows) {
        std::filesystem::remove(folder_ / "seen");
        ::setenv("PATH", row.path.c_str(), 1);
        EXPECT_EQ(commands::Execute("page.avi", Vec3{}, nullptr), row.opens) << "PATH=" << row.path;
        ::setenv("PATH", previousPath.c_str(), 1);
        if (row.opens) {
            EXPECT_EQ(seen(), "done\n") << "the opener saw our descriptor " << leaked;
        }
    }
    ::close(leaked);
}

}  // namespace
}  // namespace quintora::testing
