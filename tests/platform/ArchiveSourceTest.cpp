// A magazine's zip as its ContentSource: what the player asks of the folder, asked of the archive.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>

#include "platform/ArchiveSource.h"
#include "testing/ZipMaker.h"

namespace quintora {
namespace {

// These tests build small zips in memory and put the same questions to an ArchiveSource that a
// magazine folder would get: locate, open, list, measure and systemPath. Most share the archive
// made here, whose entries sit under Issue while the tests ask for names relative to it, such as
// data/quintora.zrk. The measuring test builds its own zip, because it has to damage one entry
// first. Refusals are checked as closely as successes, including what is left in the output
// arguments.
ArchiveSource makeSource() {
    std::string whyNot;
    auto archive = MagazineArchive::fromBytes(makeZip({{"Issue/data/Quintora.ZRK", "<Quintora/>"},
                                                       {"Issue/data/Music/b.ogg", "bb"},
                                                       {"Issue/data/Music/A.mod", "aaa"},
                                                       {"Issue/run/Setup.exe", "MZ"},
                                                       {"Issue/../escape", "x"}}),
                                              whyNot);
    // A fatal ASSERT does not compile in a function that returns a value, so this one only reports
    // the reason.
    EXPECT_TRUE(archive) << whyNot;
    return ArchiveSource(std::move(archive));
}

TEST(ArchiveSource, AnswersAsTheFolderWould) {
    const ArchiveSource source = makeSource();
    // A case needs two statuses because a folder can be located but not opened: DATA\music is
    // Found, then NotRegular.
    struct Case {
        const char* written;
        ContentStatus located;
        const char* resolved;
        ContentStatus opened;
    } cases[] = {
        {"data\\quintora.zrk", ContentStatus::Found, "data/Quintora.ZRK", ContentStatus::Found},
        {".\\DATA\\music", ContentStatus::Found, "./DATA/music", ContentStatus::NotRegular},
        {"data/missing.png", ContentStatus::NotFound, "data/missing.png", ContentStatus::NotFound},
        {"..\\escape", ContentStatus::Outside, "../escape", ContentStatus::Outside},
        {"/etc/passwd", ContentStatus::Outside, "/etc/passwd", ContentStatus::Outside},
        {"", ContentStatus::NotFound, "", ContentStatus::NotFound},
    };
    for (const Case& c : cases) {
        std::string resolved;
        EXPECT_EQ(source.locate(c.written, resolved), c.located) << c.written;
        // The resolved name is filled in on refusals too, with forward slashes. A file takes its
        // stored spelling, so data\quintora.zrk gives data/Quintora.ZRK, while the folder
        // ./DATA/music keeps the letters it was asked with.
        EXPECT_EQ(resolved, c.resolved) << c.written;
        // What locate gives names the same file again, as the texture cache relies on.
        std::string again;
        EXPECT_EQ(source.locate(resolved, again), c.located) << c.written;
        std::unique_ptr<ContentFile> file;
        // The largest possible bound keeps TooLarge out of these answers.
        EXPECT_EQ(source.open(c.written, UINT64_MAX, file), c.opened) << c.written;
        EXPECT_EQ(bool(file), c.opened == ContentStatus::Found) << c.written;
    }
}

TEST(ArchiveSource, ReadsSeeksListsAndBoundsSizes) {
    const ArchiveSource source = makeSource();
    std::unique_ptr<ContentFile> file;
    ASSERT_EQ(source.open("data/music/a.mod", UINT64_MAX, file), ContentStatus::Found);
    char bytes[8] = {};
    EXPECT_EQ(file->size(), 3u);
    EXPECT_TRUE(file->seek(1));
    // From offset 1 of the three bytes only two are left, so a read asking for eight comes back
    // short rather than failing.
    EXPECT_EQ(file->read(bytes, sizeof bytes), 2u);
    EXPECT_EQ(std::string(bytes, 2), "aa");
    // Offset 4 lies past the end of a three-byte file.
    EXPECT_FALSE(file->seek(4));
    EXPECT_EQ(source.open("data/music/a.mod", 2, file), ContentStatus::TooLarge);

    std::vector<std::string> names;
    EXPECT_EQ(source.list("DATA\\MUSIC\\", names), ContentStatus::Found);
    // Names come without their folder, in stored spelling and sorted: the zip itself holds b.ogg
    // before A.mod.
    EXPECT_EQ(names, (std::vector<std::string>{"A.mod", "b.ogg"}));
    EXPECT_EQ(source.list("data/music/a.mod", names), ContentStatus::NotRegular);
    EXPECT_EQ(source.list("nothing", names), ContentStatus::NotFound);
    // The fixture has a single entry with ".." in its name, and a single finding is expected.
    EXPECT_EQ(source.archive().findings().size(), 1u);
}

// The music folder's budget asks every track's size; an archive gives it from its directory, so even an
// entry whose data do not inflate is measured, though it does not open.
TEST(ArchiveSource, MeasuresFromTheDirectoryWithoutInflating) {
    std::string zip = makeZip({{"data/Quintora.ZRK", "<Quintora/>"},
                               {"data/Music/Track.ogg", std::string(4000, 't')},
                               {"data/Music/Broken.ogg", std::string(4000, 'b')}});
    // Deflate data that stop at once: the first compressed byte marks a final block of a reserved type.
    // They follow the local header (30 bytes), its name and its extra field.
    bool broken = false;
    for (std::size_t at : zipHeaders(zip, "PK\3\4")) {
        if (zip.compare(at + 30, 21, "data/Music/Broken.ogg") != 0) continue;
        // Reads a two-byte little-endian header field. The cast to an unsigned byte comes first
        // because a plain char may be negative and would spread its sign over the upper bits.
        const auto field = [&zip, at](std::size_t offset) {
            return std::size_t(std::uint8_t(zip[at + offset])) |
                   std::size_t(std::uint8_t(zip[at + offset + 1])) << 8;
        };
        // Offsets 26 and 28 hold the lengths of the name and the extra field. With the 21-byte
        // name and no extra field, the data would start at 51. The value 7 is binary 111: the low
        // bit marks the final block, the next two its type.
        zip[at + 30 + field(26) + field(28)] = '\x07';
        broken = true;
    }
    // Tells an entry that was never found in the zip apart from a reader that accepts damaged
    // data.
    ASSERT_TRUE(broken);
    std::string whyNot;
    auto archive = MagazineArchive::fromBytes(zip, whyNot);
    ASSERT_TRUE(archive) << whyNot;
    const ArchiveSource source(std::move(archive));
    std::unique_ptr<ContentFile> file;
    // The archive loads despite the damage, which shows only when this entry is opened. The second
    // case below measures the same entry and still gets 4000.
    ASSERT_EQ(source.open("data/music/broken.ogg", UINT64_MAX, file), ContentStatus::Unreadable);
    struct Case {
        const char* written;
        std::uint64_t maxBytes;
        ContentStatus status;
        std::uint64_t size;
    } cases[] = {
        {"DATA\\MUSIC\\track.ogg", UINT64_MAX, ContentStatus::Found, 4000},
        {"data/music/broken.ogg", UINT64_MAX, ContentStatus::Found, 4000},
        {"data/music/track.ogg", 3999, ContentStatus::TooLarge, 0},
        {"data/music", UINT64_MAX, ContentStatus::NotRegular, 0},
        {"data/music/none.ogg", UINT64_MAX, ContentStatus::NotFound, 0},
        {"..\\data\\music\\track.ogg", UINT64_MAX, ContentStatus::Outside, 0},
    };
    for (const Case& c : cases) {
        // No case expects 99, so a refusal has to write the 0 itself.
        std::uint64_t size = 99;
        EXPECT_EQ(source.measure(c.written, c.maxBytes, size), c.status) << c.written;
        EXPECT_EQ(size, c.size) << c.written;
    }
}

TEST(ArchiveSource, ExecuteGetsAPrivateCopyThatGoesWithTheSource) {
    // Both outlive the source in the block below, so the folder can be looked for after the source
    // is gone.
    std::string folder, path;
    {
        const ArchiveSource source = makeSource();
        folder = source.privateFolder();
        ASSERT_NE(folder, "");
        EXPECT_TRUE(std::filesystem::is_empty(folder));
        EXPECT_EQ(source.systemPath("..\\escape", path), ContentStatus::Outside);
        // A refused name must leave nothing behind in the folder.
        EXPECT_TRUE(std::filesystem::is_empty(folder));
        ASSERT_EQ(source.systemPath("RUN\\setup.exe", path), ContentStatus::Found);
        struct stat st;
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        // The mask drops the file type bits from st_mode and leaves the permissions: all for the
        // owner, none for anyone else.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(std::filesystem::path(path).filename(), "Setup.exe");
        // The slash is part of the comparison, so a sibling folder whose name merely begins the
        // same does not pass.
        EXPECT_EQ(path.compare(0, folder.size() + 1, folder + "/"), 0) << path;
        EXPECT_TRUE(std::filesystem::is_regular_file(path));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
}  // namespace quintora
