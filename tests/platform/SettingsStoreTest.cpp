// The settings files: which contents count as a stored value, and writes that never leave half a value.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TempFolder.h"
#include "platform/SettingsStore.h"

namespace quintora {
namespace {

// Checks the settings kept as files of one byte, named windowed and usesound, in a folder. The
// tests on files work in a TempFolder, fill it by hand or with writeSettings, and look at what
// readSettings makes of it. Reading is not passive: it also deletes stray temporary files, so the
// order of reads and writes matters. The last test touches no files and only asks settingsFolder
// for its path under changed environment variables.
struct ReadCase {
    const char* what;
    const char* windowedFile;  // null: no file
    std::size_t windowedSize;
    bool expectWindowed;
};

TEST(SettingsStore, ReadsOnlyFilesOfExactlyOneByte) {
    const ReadCase cases[] = {
        {"missing file keeps full screen", nullptr, 0, false},
        {"byte 1 selects a window", "\x01", 1, true},
        {"byte 0 selects full screen", "\x00", 1, false},
        {"any other byte counts as set", "\x07", 1, true},
        {"two bytes are ignored", "\x01\x01", 2, false},
        {"an empty file is ignored", "", 0, false},
    };
    for (const ReadCase& c : cases) {
        TempFolder folder;
        // The size is passed along because the byte 0 would otherwise end the string and give an
        // empty file. A null pointer writes no file at all, which is a different case from an
        // empty one.
        if (c.windowedFile) folder.write("windowed", std::string(c.windowedFile, c.windowedSize));
        Settings read = readSettings(folder.path());
        EXPECT_EQ(read.windowed, c.expectWindowed) << c.what;
        EXPECT_TRUE(read.useSound) << c.what;
    }
}

TEST(SettingsStore, UnreadableFileKeepsTheDefault) {
    // A folder where the file should be opens but cannot be read, even for root.
    TempFolder folder;
    std::filesystem::create_directories(folder.path() + "/usesound");
    EXPECT_TRUE(readSettings(folder.path()).useSound);
}

TEST(SettingsStore, WriteThenReadGivesTheChoiceBack) {
    TempFolder folder;
    // Neither folder level exists yet, so writeSettings has to create both.
    std::string nested = folder.path() + "/Brenwick/Quintora";
    // The second choice flips both values and so shows that existing files are replaced; the size
    // check proves that the new byte does not end up behind the old one.
    for (Settings choice : {Settings{true, false}, Settings{false, true}}) {
        ASSERT_TRUE(writeSettings(nested, choice));
        Settings read = readSettings(nested);
        EXPECT_EQ(read.windowed, choice.windowed);
        EXPECT_EQ(read.useSound, choice.useSound);
        EXPECT_EQ(std::filesystem::file_size(nested + "/windowed"), 1u);
    }
}

TEST(SettingsStore, TemporaryFileLeftByACrashChangesNothing) {
    TempFolder folder;
    ASSERT_TRUE(writeSettings(folder.path(), Settings{true, true}));
    // A crash after writing the temporary file but before the rename leaves it next to the old value.
    folder.write("windowed.Ab12Cd", std::string(1, '\0'));
    // The leftover holds 0, which would mean full screen if it were taken for the value; the 1 in
    // the real file must win.
    EXPECT_TRUE(readSettings(folder.path()).windowed);
    ASSERT_TRUE(writeSettings(folder.path(), Settings{false, false}));
    Settings read = readSettings(folder.path());
    EXPECT_FALSE(read.windowed);
    EXPECT_FALSE(read.useSound);
}

// Reading at start removes what an interrupted write left, and only that.
TEST(SettingsStore, StrayTemporaryFilesAreRemovedAtStart) {
    TempFolder folder;
    ASSERT_TRUE(writeSettings(folder.path(), Settings{true, false}));
    // A name is removed only if it is a setting's name, a dot and exactly six letters or digits,
    // the form mkstemp gives. Three or seven characters, a hyphen or another name in front keep
    // the file.
    const struct {
        const char* name;
        bool removed;
    } rows[] = {{"windowed.Ab12Cd", true},   {"usesound.XXXXXX", true},  {"usesound.abc", false},
                {"windowed.Ab12Cd7", false}, {"windowed.Ab-2Cd", false}, {"other.Ab12Cd", false},
                {"notes.txt", false}};
    for (const auto& row : rows) folder.write(row.name, "x");
    // This read does the removal. The values it returns, neither of them a default, show that the
    // real files were still read.
    const Settings read = readSettings(folder.path());
    EXPECT_TRUE(read.windowed);
    EXPECT_FALSE(read.useSound);
    for (const auto& row : rows) {
        EXPECT_EQ(std::filesystem::exists(folder.path() + "/" + row.name), !row.removed) << row.name;
    }
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/windowed"));
}

TEST(SettingsStore, FolderFollowsXdgConfigHome) {
    // The value is copied because the setenv calls below may invalidate the pointer from getenv.
    std::string savedXdg = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(settingsFolder(), "/tmp/cfg/Brenwick/Quintora");
    ::setenv("XDG_CONFIG_HOME", "", 1);
    ::setenv("HOME", "/home/someone", 1);
    // An empty XDG_CONFIG_HOME counts as unset, so the path falls back to .config below HOME.
    EXPECT_EQ(settingsFolder(), "/home/someone/.config/Brenwick/Quintora");
    // What these have in common is that they do not start with a slash; the last shows that a
    // relative path is ignored without being resolved first.
    for (const char* relative : {"cfg", "./cfg", "../cfg", "data/../x"}) {
        ::setenv("XDG_CONFIG_HOME", relative, 1);
        EXPECT_EQ(settingsFolder(), "/home/someone/.config/Brenwick/Quintora")
            << "relative values are ignored";
    }
    ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
}

}  // namespace
}  // namespace quintora
