// The file watcher over a real folder: a write, a new file in a folder made after the start and a removal
// are each reported once; a still folder and editors' scratch files report nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "platform/FileWatcher.h"

namespace quintora {
namespace {

class FileWatcherTest : public ::testing::TestWithParam<FileWatcher::Mode> {};

TEST_P(FileWatcherTest, ReportsEachChangeBelowTheFolderOnce) {
    TempFolder folder;
    folder.write("data/Quintora.ZRK", "<m/>");
    folder.write("data/pictures/a.png", "a");
    FileWatcher watcher;
    ASSERT_TRUE(watcher.watch(folder.path() + "/data", GetParam()));
    EXPECT_EQ(watcher.notifying(), GetParam() == FileWatcher::Mode::Notify);
    // The poll fallback compares with the files as they were at the start, half a second of its clock
    // apart; notifications come at once.
    std::uint32_t now = 0;
    auto changed = [&] {
        now += 1000;
        return watcher.changed(now);
    };
    EXPECT_FALSE(changed());

    folder.write("data/pictures/a.png", "changed");
    EXPECT_TRUE(changed());
    EXPECT_FALSE(changed());

    // A reload reads every file: that must not look like a change, or each reload would set off the next.
    std::string read;
    std::ifstream(folder.path() + "/data/pictures/a.png") >> read;
    EXPECT_EQ(read, "changed");
    EXPECT_FALSE(changed());

    std::filesystem::create_directories(folder.path() + "/data/music/new");
    EXPECT_TRUE(changed());
    folder.write("data/music/new/track.ogg", "ogg");
    EXPECT_TRUE(changed());
    EXPECT_FALSE(changed());

    // An editor's swap file and backup beside the document are not the magazine's.
    folder.write("data/.Quintora.ZRK.swp", "swap");
    folder.write("data/Quintora.ZRK~", "<m/>");
    EXPECT_FALSE(changed());

    std::filesystem::remove(folder.path() + "/data/Quintora.ZRK");
    EXPECT_TRUE(changed());
    EXPECT_FALSE(changed());
}

TEST_P(FileWatcherTest, AFolderThatDoesNotExistIsRefused) {
    FileWatcher watcher;
    EXPECT_FALSE(watcher.watch("/nonexistent/quintora/data", GetParam()));
    EXPECT_FALSE(watcher.changed(1000));
}

INSTANTIATE_TEST_SUITE_P(Modes, FileWatcherTest,
                         ::testing::Values(FileWatcher::Mode::Notify, FileWatcher::Mode::Poll),
                         [](const ::testing::TestParamInfo<FileWatcher::Mode>& row) {
                             return std::string(row.param == FileWatcher::Mode::Notify ? "Notify" : "Poll");
                         });

}  // namespace
}  // namespace quintora
