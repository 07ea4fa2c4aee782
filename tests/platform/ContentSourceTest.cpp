// The magazine folder as a content source: names resolve as the content path rules say, lead nowhere
// outside the folder once links and ".." are resolved, open only as regular files (a FIFO without
// blocking) and read within their bound.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "platform/ContentSource.h"

namespace quintora {
namespace {

namespace fs = std::filesystem;

// A magazine in a temporary folder, entered for the test's length, with a secret beside it.
class ContentSourceTest : public ::testing::Test {
  protected:
    // Everything is created through paths below root_ before the magazine becomes the current
    // folder; the tests then ask with relative names.
    void SetUp() override {
        // The magazine is one level down, so secret.txt is a real file that ".." can reach, and a
        // refusal cannot be mistaken for a missing file.
        magazine_ = root_.path() + "/magazine";
        root_.write("secret.txt", "secret");
        root_.write("magazine/data/Cover.png", "picture");
        root_.write("magazine/data/Zelph Part/Song.mod", "module");
        root_.write("magazine/data/Zelph Part/b.ogg", "stream");
        fs::create_directories(magazine_ + "/data/Zelph Part/folder");
        // A relative link target counts from the folder holding the link, so this leads to
        // data/Cover.png and reads as "picture". The next two links lead to the secret, one by an
        // absolute path and one by climbing two levels from data.
        fs::create_symlink("../Cover.png", magazine_ + "/data/Zelph Part/inside.mod");
        fs::create_symlink(root_.path() + "/secret.txt", magazine_ + "/data/Zelph Part/outside.mod");
        fs::create_symlink("../../secret.txt", magazine_ + "/data/out.txt");
        fs::create_directory_symlink("/", magazine_ + "/data/root");
        fs::create_symlink("/dev/zero", magazine_ + "/data/zero.txt");
        ::mkfifo((magazine_ + "/data/Zelph Part/fifo.mod").c_str(), 0600);
        ::mkfifo((magazine_ + "/data/fifo.png").c_str(), 0600);
        // Sparse: a size far beyond any bound without the disk space.
        std::ofstream(magazine_ + "/data/huge.png");
        // Eight times 2^30 bytes is 8 GiB. The shift is done in uintmax_t because it would
        // overflow a 32-bit int.
        fs::resize_file(magazine_ + "/data/huge.png", std::uintmax_t{8} << 30);
        previous_ = fs::current_path();
        fs::current_path(magazine_);
        // With no source set, readContent, openContent and listContent have to answer from the
        // current folder, which is now the magazine.
        useContentSource(nullptr);
    }
    // Back to the whole file system, where the suite's other tests keep their fixtures.
    void TearDown() override {
        useContentSource(folderContentSource("/"));
        // TearDown runs before the members are destroyed, so the process has left the magazine by
        // the time root_ goes.
        fs::current_path(previous_);
    }

    TempFolder root_;
    std::string magazine_;
    fs::path previous_;
    // Built with the fixture, before SetUp changes folder, so the tests rely on "." being looked
    // up when a file is asked for.
    const std::unique_ptr<ContentSource> source_ = folderContentSource(".");
};

TEST_F(ContentSourceTest, OpensOnlyRegularFilesInsideTheMagazine) {
    // An empty bytes stands for each refusal. Names with ".." are not refused as such:
    // data/../data/Cover.png stays inside and is Found, while data/out.txt has no ".." but its
    // link leads out.
    const struct {
        std::string written;
        ContentStatus status;
        std::string bytes;
    } rows[] = {
        {"data\\cover.PNG", ContentStatus::Found, "picture"},
        {".\\DATA\\zelph part\\SONG.MOD", ContentStatus::Found, "module"},
        {"data/../data/Cover.png", ContentStatus::Found, "picture"},
        {"data\\Zelph Part\\inside.mod", ContentStatus::Found, "picture"},
        {"missing.png", ContentStatus::NotFound, ""},
        {"", ContentStatus::NotFound, ""},
        {"..\\secret.txt", ContentStatus::Outside, ""},
        {"../../../../../../../../../../etc/passwd", ContentStatus::Outside, ""},
        {"data/out.txt", ContentStatus::Outside, ""},
        {"data/root/etc/passwd", ContentStatus::Outside, ""},
        {"/etc/passwd", ContentStatus::Outside, ""},
        {"data/zero.txt", ContentStatus::Outside, ""},
        {"data/fifo.png", ContentStatus::NotRegular, ""},
        {"data", ContentStatus::NotRegular, ""},
        {"data/huge.png", ContentStatus::TooLarge, ""},
    };
    for (const auto& row : rows) {
        // The old text shows that a refusal empties the string instead of leaving it alone.
        std::string bytes = "left over";
        EXPECT_EQ(readContent(row.written, 1 << 20, bytes), row.status) << row.written;
        EXPECT_EQ(bytes, row.bytes) << row.written;
        std::unique_ptr<ContentFile> file;
        // The free function and the source object must agree on each row. The bound of 1 << 20
        // bytes is 1 MiB, which only huge.png exceeds.
        EXPECT_EQ(source_->open(row.written, 1 << 20, file), row.status) << row.written;
        EXPECT_EQ(file != nullptr, row.status == ContentStatus::Found) << row.written;
        // Measuring answers as opening does, with the size of what it would read.
        std::uint64_t size = 99;
        EXPECT_EQ(source_->measure(row.written, 1 << 20, size), row.status) << row.written;
        // This gives 7 for "picture" and 0 for a refusal, so the 99 must be overwritten either
        // way.
        EXPECT_EQ(size, row.bytes.size()) << row.written;
    }
}

TEST_F(ContentSourceTest, AFileIsReadWithinItsBound) {
    std::string bytes;
    // The bound is inclusive: the file has 7 bytes, so 6 is too few and 7 is enough.
    EXPECT_EQ(readContent("data/Cover.png", 6, bytes), ContentStatus::TooLarge);
    EXPECT_EQ(readContent("data/Cover.png", 7, bytes), ContentStatus::Found);
    EXPECT_EQ(readContentPrefix("data/Cover.png", 3, bytes), ContentStatus::Found);
    EXPECT_EQ(bytes, "pic");
    // A prefix read cuts the file at its bound instead of refusing it, so even the 8 GiB file is
    // Found. Its bytes were never written and read as zeros.
    EXPECT_EQ(readContentPrefix("data/huge.png", 5, bytes), ContentStatus::Found);
    EXPECT_EQ(bytes, std::string(5, '\0'));

    std::unique_ptr<ContentFile> file;
    ASSERT_EQ(openContent("data/Cover.png", 100, file), ContentStatus::Found);
    char buffer[16] = {};
    EXPECT_EQ(file->size(), 7u);
    EXPECT_TRUE(file->seek(3));
    EXPECT_EQ(file->read(buffer, sizeof buffer), 4u);
    EXPECT_EQ(std::string(buffer, 4), "ture");
    EXPECT_EQ(file->position(), 7u);
    // Reading at the end gives 0 bytes; seeking past it, to 8 of 7, is refused.
    EXPECT_EQ(file->read(buffer, sizeof buffer), 0u);
    EXPECT_FALSE(file->seek(8));
}

TEST_F(ContentSourceTest, AFolderListsItsRegularFilesInsideTheMagazine) {
    std::vector<std::string> names;
    ASSERT_EQ(listContent(".\\data\\zelph PART\\", names), ContentStatus::Found);
    // The subfolder, the FIFO and the link to the secret are left out, while the link to Cover.png
    // stays under its own name. Capitals sort before small letters, so Song.mod comes ahead of
    // b.ogg.
    EXPECT_EQ(names, (std::vector<std::string>{"Song.mod", "b.ogg", "inside.mod"}));
    EXPECT_EQ(listContent("data/missing/", names), ContentStatus::NotFound);
    EXPECT_EQ(listContent("data/root/etc", names), ContentStatus::Outside);
    EXPECT_EQ(listContent("..", names), ContentStatus::Outside);
    EXPECT_EQ(listContent("data/Cover.png", names), ContentStatus::NotRegular);
    // The first listing put three names here, so the refusals after it must have cleared them.
    EXPECT_TRUE(names.empty());
}

TEST_F(ContentSourceTest, TheSystemPathIsAbsoluteAndInside) {
    std::string path;
    ASSERT_EQ(source_->systemPath("DATA\\COVER.png", path), ContentStatus::Found);
    // The expected path is canonical because the temporary folder may itself be reached through a
    // link.
    EXPECT_EQ(path, fs::canonical(magazine_ + "/data/Cover.png").string());
    // The magazine folder itself counts as Outside here; only what lies below it gets a system
    // path.
    EXPECT_EQ(source_->systemPath(".", path), ContentStatus::Outside);
    EXPECT_EQ(source_->systemPath("data/out.txt", path), ContentStatus::Outside);
    EXPECT_EQ(source_->systemPath("data/fifo.png", path), ContentStatus::NotRegular);
    EXPECT_EQ(source_->systemPath("data/nothing", path), ContentStatus::NotFound);
}

}  // namespace
}  // namespace quintora
