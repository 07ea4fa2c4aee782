// The file watcher over a real folder: a write, a new file in a folder made after the start and a removal
// are each reported once; a still folder reports nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"
#include "platform/FileWatcher.h"

namespace quintora {
namespace {

TEST(FileWatcher, ReportsEachChangeBelowTheFolderOnce) {
    TempFolder folder;
    folder.write("data/Quintora.ZRK", "<m/>");
    folder.write("data/pictures/a.png", "a");
    FileWatcher watcher;
    ASSERT_TRUE(watcher.watch(folder.path() + "/data"));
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

    std::filesystem::create_directories(folder.path() + "/data/music/new");
    EXPECT_TRUE(changed());
    folder.write("data/music/new/track.ogg", "ogg");
    EXPECT_TRUE(changed());
    EXPECT_FALSE(changed());

    std::filesystem::remove(folder.path() + "/data/Quintora.ZRK");
    EXPECT_TRUE(changed());
    EXPECT_FALSE(changed());
}

TEST(FileWatcher, AFolderThatDoesNotExistIsRefused) {
    FileWatcher watcher;
    EXPECT_FALSE(watcher.watch("/nonexistent/quintora/data"));
    EXPECT_FALSE(watcher.changed(1000));
}

}  // namespace
}  // namespace quintora
