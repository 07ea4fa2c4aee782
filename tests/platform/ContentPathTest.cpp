// Content paths written for a case-insensitive file system with backslashes resolve to the files on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include "TempFolder.h"
#include "platform/ContentPath.h"

namespace quintora {
namespace {

// Letters are corrected only when the whole path is found: "Data\\nothing\\cover.png" keeps its
// capital D although the folder "data" exists. A path not found still has its backslashes turned.
TEST(ContentPath, ResolvesWindowsSpellings) {
    TempFolder folder;
    folder.write("data/Zelph Part/Song.mod", "m");
    folder.write("data/cover.png", "p");
    const std::string root = folder.path() + "/";
    struct Case {
        const char* written;
        const char* expected;  // relative to the folder
    } cases[] = {
        {"data/cover.png", "data/cover.png"},
        {"data\\cover.png", "data/cover.png"},
        {".\\data\\cover.png", "data/cover.png"},
        {"DATA\\Cover.PNG", "data/cover.png"},
        {"data\\zelph part\\SONG.MOD", "data/Zelph Part/Song.mod"},
        {"data//cover.png", "data/cover.png"},
        {"data\\missing.png", "data/missing.png"},
        {"Data\\nothing\\cover.png", "Data/nothing/cover.png"},
    };
    for (const Case& c : cases) {
        std::string resolved = resolveContentPath(root + c.written);
        // Both sides are normalised as text, which evens out "." and doubled slashes but leaves
        // letter case and backslashes to be compared.
        EXPECT_EQ(std::filesystem::path(resolved).lexically_normal(),
                  std::filesystem::path(root + c.expected).lexically_normal())
            << c.written;
    }
}

TEST(ContentPath, RelativePathsResolveAgainstTheWorkingDirectory) {
    TempFolder folder;
    folder.write("Data/Cursor.png", "c");
    // The whole process shares the working directory, so it is put back before anything is
    // checked. The result stays relative, with the spelling found on disk.
    std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    std::string resolved = resolveContentPath(".\\data\\cursor.png");
    std::filesystem::current_path(saved);
    EXPECT_EQ(std::filesystem::path(resolved).lexically_normal(), std::filesystem::path("Data/Cursor.png"));
}

}  // namespace
}  // namespace quintora
