// Magazines read from zip archives made here: both layouts, the folder's path rules, and each kind of
// hostile archive with the finding or refusal it gives.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "TempFolder.h"
#include "platform/MagazineArchive.h"
#include "testing/ZipMaker.h"

namespace quintora {
namespace {

using Kind = ZipMember::Kind;

// Builds zip archives in memory, alters header bytes in some of them, and checks how
// MagazineArchive opens, lists, reads and extracts them. Trouble shows at three levels: no archive
// at all with the reason in whyNot, an archive whose findings name the entries it refused, or a
// single read or extract that fails. load() passes the bytes directly; the extraction test goes
// through a file on disk instead. kDocument is the member the tests add so that an archive counts
// as a magazine.
const ZipMember kDocument{"data/Quintora.ZRK", "<Quintora/>"};

std::unique_ptr<MagazineArchive> load(const std::string& zip, std::string& whyNot,
                                      const ArchiveLimits& limits = {}) {
    return MagazineArchive::fromBytes(zip, whyNot, limits);
}

TEST(MagazineArchive, FindsTheMagazineAtTheRootOrInOneTopFolder) {
    // The root is everything before the data folder in the entry's own spelling, including its
    // kind of slash, so a name written with backslashes gives "Issue 12\". The __MACOSX folder
    // does not count as a second top folder. Two magazines, none, or one that lies two folders
    // deep are refused.
    struct Case {
        std::vector<ZipMember> members;
        const char* root;  // nullptr: refused
    } cases[] = {
        {{kDocument, {"data/cover.png", "p"}}, ""},
        {{{"Issue 12/data/Quintora.ZRK", "<Quintora/>"}, {"Issue 12/img/a.png", "a"}}, "Issue 12/"},
        {{{"Issue 12\\data\\QUINTORA.zrk", "<Quintora/>"}}, "Issue 12\\"},
        {{{"__MACOSX/._x", "junk"}, {"Mag/data/Quintora.ZRK", "<Quintora/>"}}, "Mag/"},
        {{{"A/data/Quintora.ZRK", "x"}, {"B/data/Quintora.ZRK", "y"}}, nullptr},
        {{{"readme.txt", "no magazine"}}, nullptr},
        {{{"a/b/data/Quintora.ZRK", "too deep"}}, nullptr},
    };
    for (const Case& c : cases) {
        std::string zip = makeZip(c.members);
        ASSERT_FALSE(zip.empty());
        std::string whyNot;
        auto archive = load(zip, whyNot);
        if (!c.root) {
            EXPECT_FALSE(archive) << c.members.front().name;
            EXPECT_NE(whyNot.find("magazine"), std::string::npos) << whyNot;
            continue;
        }
        ASSERT_TRUE(archive) << c.members.front().name << ": " << whyNot;
        EXPECT_EQ(archive->root(), c.root);
        // The lookup uses other letter case and a backslash on purpose, so it has to work in each
        // accepted layout whatever the entry's spelling.
        EXPECT_NE(archive->entryName("data\\quintora.zrk"), "");
    }
}

TEST(MagazineArchive, ContentPathsFollowTheFolderRules) {
    std::string zip = makeZip({{"Mag/data/Quintora.ZRK", "<Quintora/>"},
                               {"Mag/data/Zelph Part/Song.mod", "module"},
                               {"Mag/data/Zelph Part/Two.ogg", "ogg"},
                               {"Mag\\img\\Cover.PNG", "png"},
                               {"Mag/text/Caf\xc3\xa9.txt", "utf-8 name"}});
    std::string whyNot;
    auto archive = load(zip, whyNot);
    ASSERT_TRUE(archive) << whyNot;
    // Paths start at the root Mag/, so one that names Mag again finds nothing, and neither does
    // one that climbs out with "..". In "data//..\img\.\COVER.png" the empty part is dropped, ".."
    // goes back from data to the root, "." is dropped, and img\COVER.png then matches without
    // regard to case. The result is the entry's name as the archive spells it.
    struct Case {
        const char* written;
        const char* entry;  // "" when nothing is named
    } cases[] = {
        {"data/Quintora.ZRK", "Mag/data/Quintora.ZRK"},
        {".\\data\\zelph part\\SONG.MOD", "Mag/data/Zelph Part/Song.mod"},
        {"img/cover.png", "Mag\\img\\Cover.PNG"},
        {"data//..\\img\\.\\COVER.png", "Mag\\img\\Cover.PNG"},
        {"text/Caf\xc3\xa9.txt", "Mag/text/Caf\xc3\xa9.txt"},
        {"../Mag/data/Quintora.ZRK", ""},
        {"/Mag/data/Quintora.ZRK", ""},
        {"Mag/data/Quintora.ZRK", ""},
        {"data", ""},
        {"data/missing.png", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(archive->entryName(c.written), c.entry) << c.written;

    EXPECT_TRUE(archive->isFolder(".\\Data\\ZELPH PART\\"));
    EXPECT_TRUE(archive->isFolder("img"));
    EXPECT_FALSE(archive->isFolder("img/cover.png"));
    // Only files directly in the folder are listed, by bare name: the next check on "data" gives
    // Quintora.ZRK and nothing from the folder Zelph Part.
    EXPECT_EQ(archive->filesIn("data\\zelph part"), (std::vector<std::string>{"Song.mod", "Two.ogg"}));
    EXPECT_EQ(archive->filesIn("data"), (std::vector<std::string>{"Quintora.ZRK"}));
    // These names are relative to the root and use forward slashes, so the entry Mag\img\Cover.PNG
    // is listed as img/Cover.PNG.
    EXPECT_EQ(archive->files(),
              (std::vector<std::string>{"data/Quintora.ZRK", "data/Zelph Part/Song.mod",
                                        "data/Zelph Part/Two.ogg", "img/Cover.PNG", "text/Caf\xc3\xa9.txt"}));

    std::string bytes;
    ASSERT_TRUE(archive->read("DATA\\Zelph Part\\song.mod", bytes, whyNot)) << whyNot;
    EXPECT_EQ(bytes, "module");
    // The last argument caps this one read. The entry holds the six bytes of "module", so a cap of
    // 3 refuses it, but that is no finding against the archive, as the check on findings() below
    // shows.
    EXPECT_FALSE(archive->read("data/Zelph Part/Song.mod", bytes, whyNot, 3));
    EXPECT_NE(whyNot.find("larger than 3 bytes"), std::string::npos) << whyNot;
    EXPECT_TRUE(archive->findings().empty());
}

TEST(MagazineArchive, RefusesHostileEntriesAndKeepsTheRest) {
    // Two mebibytes of zeros deflate to a few kilobytes, far beyond the ratio of 200 to 1 in the
    // last row.
    std::string big(2 << 20, '\0');
    std::string noise;
    // A simple generator gives 65536 bytes that hardly compress and are the same on each run, so
    // this member stays clear of the ratio limit. The unsigned product wraps, and the top byte is
    // used because the low bits of such a generator repeat after few steps.
    for (std::uint32_t i = 0, x = 1; i < (64u << 10); ++i) {
        x = x * 1103515245u + 12345u;
        noise.push_back(char(x >> 24));
    }
    struct Case {
        ZipMember member;
        const char* finding;  // a part of the message
    } cases[] = {
        {{"../evil.txt", "x"}, "\"..\""},
        {{"data/../../evil.txt", "x"}, "\"..\""},
        {{"/etc/evil", "x"}, "absolute path"},
        {{"\\windows\\evil", "x"}, "absolute path"},
        {{"C:\\evil.txt", "x"}, "drive letter"},
        {{"c:evil.txt", "x"}, "drive letter"},
        {{"data/link.png", "/etc/passwd", Kind::Link}, "symbolic link"},
        {{"data/secret.png", "hidden", Kind::Encrypted}, "encrypted"},
        {{"data/quintora.zrk", "<Other/>"}, "letter case from data/Quintora.ZRK"},
        {{"data\\Quintora.ZRK", "<Other/>"}, "same file as an earlier entry"},
        {{"./data/Quintora.ZRK", "<Other/>"}, "same file as an earlier entry"},
        {{"data/zeros.bin", big}, "compressed more than 200 to 1"},
    };
    for (const Case& c : cases) {
        // The bad member sits between two good ones, so reading both shows that refusing it harms
        // neither the entry before it nor the one after.
        std::string zip = makeZip({kDocument, c.member, {"data/noise.bin", noise}});
        ASSERT_FALSE(zip.empty()) << c.member.name;
        std::string whyNot;
        auto archive = load(zip, whyNot);
        ASSERT_TRUE(archive) << c.member.name << ": " << whyNot;
        // Exactly one finding: the bad member is reported once and nothing is said against the
        // good ones.
        ASSERT_EQ(archive->findings().size(), 1u) << c.member.name;
        EXPECT_EQ(archive->findings()[0].entry, c.member.name);
        EXPECT_NE(archive->findings()[0].message.find(c.finding), std::string::npos)
            << c.member.name << ": " << archive->findings()[0].message;
        std::string bytes;
        EXPECT_TRUE(archive->read("data/Quintora.ZRK", bytes, whyNot)) << c.member.name;
        // Three rows name the document a second time, in other case, with a backslash or with
        // "./". The first entry must win, so its own bytes come back and not "<Other/>".
        EXPECT_EQ(bytes, kDocument.bytes) << c.member.name;
        EXPECT_TRUE(archive->read("data/noise.bin", bytes, whyNot)) << c.member.name;
        EXPECT_EQ(bytes, noise);
    }
}

TEST(MagazineArchive, TwoEntriesOfTheSameNameAreRefused) {
    std::string zip = makeZip({kDocument, {"data/a.png", "first"}, {"data/b.png", "second"}});
    // Renaming b.png to a.png in both headers gives what no archiver writes.
    for (const char* signature : {"PK\1\2", "PK\3\4"}) {
        for (std::size_t at : zipHeaders(zip, signature)) {
            std::size_t name = zip.find("data/b.png", at);
            // The name follows a fixed part of 46 bytes in a central header and 30 in a local one,
            // so a match within 64 bytes belongs to this header and a later one to another entry.
            // Index 5 is the letter after "data/", and a change of equal length leaves the offsets
            // in the archive right.
            if (name != std::string::npos && name < at + 64) zip[name + 5] = 'a';
        }
    }
    std::string whyNot;
    EXPECT_FALSE(load(zip, whyNot));
    // Names that are exactly equal refuse the whole archive, while names that differ in case or
    // slashes cost only the later entry.
    EXPECT_EQ(whyNot, "the archive holds two entries of the same name");
}

TEST(MagazineArchive, ADirectoryThatLiesAboutSizesIsCaught) {
    const std::string text(4000, 'q');
    for (Kind kind : {Kind::Stored, Kind::Deflated}) {
        for (bool localToo : {true, false}) {
            // The text is 4000 bytes long, so the claims lie far below, one below, one above and
            // far above the truth.
            for (std::uint32_t claimed : {10u, 3999u, 4001u, 100000u}) {
                std::string zip = makeZip({kDocument, {"data/text.txt", text, kind}});
                // The uncompressed size of the entry in its central header (offset 24), and with localToo
                // in its local header (22) as well, so that the headers agree and only the data tell.
                for (std::size_t at : zipHeaders(zip, "PK\1\2"))
                    if (zip.compare(at + 46, 13, "data/text.txt") == 0)
                        putLittleEndian32(zip, at + 24, claimed);
                // The name begins at byte 30 of a local header and byte 46 of a central one; 13 is
                // the length of "data/text.txt".
                for (std::size_t at : zipHeaders(zip, "PK\3\4"))
                    if (localToo && zip.compare(at + 30, 13, "data/text.txt") == 0)
                        putLittleEndian32(zip, at + 22, claimed);
                std::string whyNot;
                auto archive = load(zip, whyNot);
                // Headers that disagree may already be refused when the archive opens.
                if (!localToo && !archive) {
                    EXPECT_NE(whyNot.find("zip"), std::string::npos) << whyNot;
                    continue;
                }
                ASSERT_TRUE(archive) << whyNot;
                std::string bytes;
                EXPECT_FALSE(archive->read("data/text.txt", bytes, whyNot)) << claimed;
                // A read may produce at most one byte more than the header claims, which is enough
                // to notice that more data follows: for a claim of 10, at most 11 of the 4000
                // bytes.
                EXPECT_LE(bytes.size(), std::size_t(claimed) + 1);
                EXPECT_NE(whyNot.find("data/text.txt"), std::string::npos) << whyNot;
            }
        }
    }
}

TEST(MagazineArchive, ArchivesBeyondTheLimitsAreRefusedAsAWhole) {
    std::string zip = makeZip({kDocument, {"data/a.bin", std::string(3000, 'a')}, {"data/b.bin", "b"}});
    // The archive has three entries that unpack to 11 + 3000 + 1 = 3012 bytes, so it breaks a
    // limit of 2 entries as well as one of 2000 bytes in total.
    struct Case {
        ArchiveLimits limits;
        const char* refusal;  // nullptr: accepted
    } cases[] = {
        {{}, nullptr},
        {{.entries = 2}, "more than 2 entries"},
        {{.totalBytes = 2000}, "unpacks to more than 2000 bytes"},
    };
    for (const Case& c : cases) {
        std::string whyNot;
        auto archive = load(zip, whyNot, c.limits);
        EXPECT_EQ(bool(archive), c.refusal == nullptr) << whyNot;
        if (c.refusal) {
            EXPECT_NE(whyNot.find(c.refusal), std::string::npos) << whyNot;
        }
    }
    // The limit for one entry works differently from the two above: the archive still opens, but
    // the entry of 3000 bytes becomes a finding and its name no longer leads anywhere.
    ArchiveLimits small{.entryBytes = 2000};
    std::string whyNot;
    auto archive = load(zip, whyNot, small);
    ASSERT_TRUE(archive);
    ASSERT_EQ(archive->findings().size(), 1u);
    EXPECT_EQ(archive->findings()[0].entry, "data/a.bin");
    EXPECT_EQ(archive->entryName("data/a.bin"), "");
}

TEST(MagazineArchive, BytesThatAreNoZipAreRefused) {
    // Nothing at all, the signature of a zip's end record without the record, plain text, and a
    // real zip cut after 40 bytes, which loses the directory at its end.
    for (std::string bytes : {std::string(), std::string("PK\5\6"), std::string("<Quintora/>"),
                              makeZip({kDocument}).substr(0, 40)}) {
        std::string whyNot;
        EXPECT_FALSE(load(bytes, whyNot));
        EXPECT_FALSE(whyNot.empty());
    }
}

TEST(MagazineArchive, ExtractsOneEntryPrivatelyAndOnlyOnce) {
    TempFolder folder;
    std::string zip =
        makeZip({kDocument, {"Mag/../x", "x"}, {"data/Show.pdf", "%PDF"}, {"img/Show.pdf", "two"}});
    std::string path = folder.write("issue.zip", zip);
    std::string whyNot;
    auto archive = MagazineArchive::open(path, whyNot);
    ASSERT_TRUE(archive) << whyNot;
    std::string first, again, other;
    ASSERT_TRUE(archive->extract("DATA\\show.PDF", folder.path(), first, whyNot)) << whyNot;
    ASSERT_TRUE(archive->extract("data/Show.pdf", folder.path(), again, whyNot)) << whyNot;
    ASSERT_TRUE(archive->extract("img/Show.pdf", folder.path(), other, whyNot)) << whyNot;
    // The second request spells the path differently but must give the same file. The entry from
    // img has the same file name, so it needs a folder of its own to keep from overwriting the
    // first.
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_EQ(std::filesystem::path(first).filename(), "Show.pdf");
    // The file lies exactly one folder below the target that was asked for.
    EXPECT_EQ(std::filesystem::path(first).parent_path().parent_path(), folder.path());
    struct stat st;
    ASSERT_EQ(::stat(first.c_str(), &st), 0);
    // Only the owner may read and write the extracted copy.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The entry was refused when the archive opened, so it cannot be extracted either. Its path
    // would resolve to x in the target folder, and the next check makes sure that no such file
    // appears.
    EXPECT_FALSE(archive->extract("Mag/../x", folder.path(), other, whyNot));
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/x"));
}

}  // namespace
}  // namespace quintora
