// The texture cache over real PNG files written by the test: reference counts, sharing by name, reloading
// after a failure, and the pixels and sizes entries report.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "gfx/ImageHeader.h"
#include "gfx/TextureCache.h"
#include "testing/DeviceFixture.h"

namespace quintora::test {
namespace {

class TextureCacheTest : public DeviceFixture {
  protected:
    // Returns the very string the tests then use as the cache's key. Writing to a name that exists
    // replaces the file, which the tests of changed files build on. The check is an EXPECT because
    // a fatal assertion cannot be used in a function that returns a value.
    std::string writePicture(const std::string& name, int w, int h, std::uint32_t fill = 0xFF336699) {
        const std::string path = tempDir() + "/" + name;
        EXPECT_TRUE(savePng(TestImage(w, h, fill), path));
        return path;
    }
};

// The count runs 2, 3 over two acquires and then 2, 1, 0 over three releases. At 0 the entry is
// gone, so neither pointer is read after that, and a name without an entry gives -1 whether it
// once had one or not.
TEST_F(TextureCacheTest, ReferenceCountsFollowAcquireAndRelease) {
    const std::string path = writePicture("a.png", 4, 4);
    TextureCache& cache = textureCache();
    TextureEntry* first = cache.acquire(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->refCount, 2) << "a fresh entry holds the cache's reference and the caller's";
    EXPECT_EQ(first->fileName, path);
    EXPECT_EQ(first->glyphWidths[0], -1);

    TextureEntry* second = cache.acquire(path);
    EXPECT_EQ(second, first) << "the same name shares one entry";
    EXPECT_EQ(first->refCount, 3);
    EXPECT_EQ(cache.size(), 1u);

    // Releasing returns what is left; the cache's own reference keeps the entry after the last user.
    EXPECT_EQ(cache.release(path), 2);
    EXPECT_EQ(cache.release(path), 1);
    EXPECT_NE(cache.find(path), nullptr);
    // The third release has no acquire to match it, so it takes the cache's own reference.
    EXPECT_EQ(cache.release(path), 0);
    EXPECT_EQ(cache.find(path), nullptr) << "removed once released more often than acquired";
    EXPECT_EQ(cache.release(path), -1);
    EXPECT_EQ(cache.release("never/acquired.png"), -1);
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(TextureCacheTest, NamesAreKeysAsWritten) {
    const std::string path = writePicture("Pic.png", 2, 2);
    const std::string folder = std::filesystem::path(path).parent_path().filename().string();
    TextureCache& cache = textureCache();
    // All four names lead to one file: as written, in another letter case, up out of the folder
    // and back in, and with a backslash. The cache compares the strings and not the files, so each
    // gets an entry with a count of 2.
    const std::string spellings[] = {path, tempDir() + "/pic.PNG", tempDir() + "/../" + folder + "/Pic.png",
                                     tempDir() + "\\Pic.png"};
    for (const std::string& name : spellings) {
        SCOPED_TRACE(name);
        TextureEntry* entry = cache.acquire(name);
        ASSERT_NE(entry, nullptr) << "the content path rules find the file";
        EXPECT_EQ(entry->refCount, 2) << "another spelling loads again";
        EXPECT_EQ(entry->fileName, name);
    }
    EXPECT_EQ(cache.size(), std::size(spellings));
}

TEST_F(TextureCacheTest, FailedLoadLeavesNoEntryAndIsRetried) {
    const std::string path = tempDir() + "/late.png";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before acquire reads it.
    std::ofstream(tempDir() + "/broken.png") << "not a picture";
    TextureCache& cache = textureCache();
    // Two kinds of failure, a file that does not decode and one that does not exist; neither may
    // leave an entry behind.
    EXPECT_EQ(cache.acquire(tempDir() + "/broken.png"), nullptr);
    EXPECT_EQ(cache.acquire(path), nullptr);
    EXPECT_EQ(cache.size(), 0u);
    writePicture("late.png", 3, 3);
    TextureEntry* entry = cache.acquire(path);
    ASSERT_NE(entry, nullptr) << "the second acquire tries the file again";
    EXPECT_EQ(entry->refCount, 2);
}

TEST_F(TextureCacheTest, PixelsAreArgbWithTheFilesOwnSize) {
    // A 24-bit picture without alpha, 5 x 3 so that nothing is a power of two.
    const std::string path = tempDir() + "/rgb.png";
    // SDL pads surface rows to four bytes, so five RGB pixels, 15 bytes, take a pitch of 16. The
    // entry must hold exactly 5 * 3 = 15 pixels with none of that padding.
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(rgb, nullptr);
    SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 0x12, 0x34, 0x56));
    // The last pixel of the picture, column 4 of row 2. It must land at index 2 * 5 + 4 = 14,
    // which a wrong pitch or swapped sides would miss.
    const SDL_Rect corner{4, 2, 1, 1};
    SDL_FillRect(rgb, &corner, SDL_MapRGB(rgb->format, 0xAB, 0xCD, 0xEF));
    ASSERT_EQ(IMG_SavePNG(rgb, path.c_str()), 0);
    SDL_FreeSurface(rgb);

    TextureEntry* entry = textureCache().acquire(path);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->width, 5);
    EXPECT_EQ(entry->height, 3);
    ASSERT_EQ(entry->pixels.size(), 15u);
    EXPECT_EQ(entry->pixels[0], 0xFF123456u) << "no alpha in the file means opaque";
    EXPECT_EQ(entry->pixels[14], 0xFFABCDEFu) << "rows follow each other with pitch = width";

    const std::string translucent = writePicture("alpha.png", 7, 9, 0x40FF0000);
    entry = textureCache().acquire(translucent);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->width, 7);
    EXPECT_EQ(entry->height, 9);
    // The last of 7 * 9 = 63 pixels. Red stays 0xFF beside an alpha of 0x40, so the colours are
    // not multiplied by the alpha.
    EXPECT_EQ(entry->pixels[62], 0x40FF0000u) << "the file's alpha is kept";
}

// The longest side allowed is 16384, for width and height alike. The refused rows hold only 16385
// pixels, so it is the side and not the amount of memory that stops them.
TEST_F(TextureCacheTest, OversizedPicturesAreRefusedAndBrokenOnesRemembered) {
    TextureCache& cache = textureCache();
    const struct {
        std::string name;
        int width, height;
        bool loads;
    } rows[] = {{"side.png", 16384, 1, true}, {"wide.png", 16385, 1, false}, {"tall.png", 1, 16385, false}};
    for (const auto& row : rows) {
        EXPECT_EQ(cache.acquire(writePicture(row.name, row.width, row.height)) != nullptr, row.loads)
            << row.name;
    }

    // The header states a picture that would take 65535 * 65535 * 4 bytes, about 16 GiB, while the
    // file itself is tiny. It has to be refused from the header, before memory is set aside for
    // the pixels.
    const std::string claim = tempDir() + "/claim.png";
    std::ofstream(claim, std::ios::binary) << claimingPng(65535, 65535);
    EXPECT_EQ(cache.acquire(claim), nullptr);
    EXPECT_EQ(cache.acquire(claim), nullptr) << "refused again without decoding";
    // The one entry is side.png. A remembered refusal is not counted as an entry.
    EXPECT_EQ(cache.size(), 1u);
    // The same name now holds a good picture, so what is remembered about a refusal must depend on
    // the state of the file and not on its name alone.
    writePicture("claim.png", 3, 2);
    TextureEntry* entry = cache.acquire(claim);
    ASSERT_NE(entry, nullptr) << "a changed file is read again";
    EXPECT_EQ(entry->width, 3);
}

// Header readings, format by format, from a few bytes each.
TEST(ImageHeaderTest, ReadsTheClaimedSize) {
    // Gives the low n bytes of v, lowest first: le(0x2040, 2) is the bytes 40 20.
    auto le = [](std::uint32_t v, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += static_cast<char>(v >> (8 * i));
        return out;
    };
    // The file header takes 14 bytes, "BM" and twelve more, and the info header follows with its
    // own size of 40, the width and the height. A negative height means rows stored from the top
    // down, so -300 must be read as 300.
    const std::string bmp =
        "BM" + std::string(12, '\0') + le(40, 4) + le(70000, 4) + le(static_cast<std::uint32_t>(-300), 4);
    // The frame may reach past the 10 x 10 screen, and the size must cover both. The frame starts
    // at 5 and is 60000 wide, which gives a width of 60005; its height of 2 lies within the
    // screen, so the height stays 10.
    const std::string gif = "GIF89a" + le(10, 2) + le(10, 2) + std::string("\0\0\0", 3) + "\x2c" + le(5, 2) +
                            le(0, 2) + le(60000, 2) + le(2, 2) + std::string("\0", 1);
    // A four-byte segment has to be skipped before the frame header that holds the size. The
    // literal is split before "ab" because the hex escape would otherwise take both letters as
    // digits, and the length of 13 is given because the text contains nul bytes. JPEG stores the
    // high byte first and height before width, so le(0x00ff, 2) is read as a height of 0xff00 and
    // le(0x2040, 2) as a width of 0x4020.
    const std::string jpeg = std::string(
                                 "\xff\xd8\xff\xe0\0\x04"
                                 "ab\xff\xc0\0\x11\x08",
                                 13) +
                             le(0x00ff, 2) + le(0x2040, 2) + std::string(10, '\0');
    // TGA has no signature at its start, so these bytes are taken for one only when the file name
    // says so, in either letter case. Width and height stand at offsets 12 and 14.
    const std::string tga = std::string(12, '\0') + le(65535, 2) + le(65535, 2) + std::string(4, '\0');
    // Apart from the limit on a side there is one on memory at four bytes a pixel: 8192 * 8192 * 4
    // is exactly 256 MB and passes, while one more row is refused. In the "pnm without spaces"
    // row, "P1" is the signature, 1151999 the width and 9989 the height.
    const struct {
        std::string name;
        std::string bytes;
        std::string fileName;
        bool known;
        std::int64_t width, height;
        bool allowed;
    } rows[] = {
        {"png", claimingPng(65535, 65535), "a.png", true, 65535, 65535, false},
        {"png small", claimingPng(640, 480), "a.png", true, 640, 480, true},
        {"png 256 MB", claimingPng(8192, 8192), "a.png", true, 8192, 8192, true},
        {"png past 256 MB", claimingPng(8192, 8193), "a.png", true, 8192, 8193, false},
        {"bmp", bmp, "a.bmp", true, 70000, 300, false},
        {"gif frame beyond the screen", gif, "a.gif", true, 60005, 10, false},
        // Found by fuzzing: stray bytes before the frame, which decoders skip.
        {"gif frame after stray bytes",
         "GIF87a" + le(2, 2) + le(255, 2) + std::string("\0\0\0[6\x88", 6) + "\x2c" + le(256, 2) + le(0, 2) +
             le(65535, 2) + le(47542, 2) + std::string(3, '\0'),
         "a.gif", true, 65791, 47542, false},
        {"jpeg", jpeg, "a.jpg", true, 0x4020, 0xff00, false},
        {"qoi", std::string("qoif\0\0\x10\0\0\0\x10\0", 12), "a.qoi", true, 4096, 4096, true},
        {"pnm", "P6\n# made by hand\n99999 2\n255\n", "a.ppm", true, 99999, 2, false},
        // Found by fuzzing: any character ends a number, and the next one may follow at once.
        {"pnm without spaces", "P11151999)9989v", "a.pbm", true, 1151999, 9989, false},
        {"tga by its name", tga, "A.TGA", true, 65535, 65535, false},
        {"tga without its name", tga, "a.dat", false, 0, 0, true},
        {"too short", std::string("\x89PNG", 4), "a.png", false, 0, 0, true},
    };
    for (const auto& row : rows) {
        ImageSize size;
        EXPECT_EQ(readImageSize(row.bytes, row.fileName, size), row.known) << row.name;
        // Without a known size there is nothing to compare, so the last three columns of such rows
        // have no effect.
        if (!row.known) continue;
        EXPECT_EQ(size.width, row.width) << row.name;
        EXPECT_EQ(size.height, row.height) << row.name;
        EXPECT_EQ(imageSizeAllowed(size), row.allowed) << row.name;
    }
}

// Every picture format magazines use decodes to its pixels on every build (each has its own SDL_image,
// with different decoders underneath): PNG, BMP and JPEG written by SDL_image, TGA and GIF by hand, as
// 3 x 2 pictures of red, green and blue over white, red and green. JPEG is lossy, so its picture is one
// colour and its pixels come within a few steps of it.
TEST_F(TextureCacheTest, EveryPictureFormatDecodesToItsPixels) {
    TestImage pattern(3, 2);
    pattern.pixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00};
    const TestImage plain(8, 8, 0xFF336699);
    auto withSurface = [](const TestImage& image, auto&& save) {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(image.pixels.data()), image.width,
                                               image.height, 32, image.width * 4, SDL_PIXELFORMAT_ARGB8888);
        const bool saved = surface != nullptr && save(surface);
        SDL_FreeSurface(surface);
        return saved;
    };
    const std::string bmp = tempDir() + "/pattern.bmp";
    ASSERT_TRUE(withSurface(pattern, [&](SDL_Surface* s) { return SDL_SaveBMP(s, bmp.c_str()) == 0; }));
    const std::string jpeg = tempDir() + "/plain.jpg";
    ASSERT_TRUE(withSurface(plain, [&](SDL_Surface* s) { return IMG_SaveJPG(s, jpeg.c_str(), 95) == 0; }));
    // Uncompressed true colour, 32 bits with 8 of alpha, the first row at the top; pixels in BGRA order.
    std::string tga("\0\0\x02\0\0\0\0\0\0\0\0\0\x03\0\x02\0\x20\x28", 18);
    for (std::uint32_t argb : pattern.pixels) {
        for (int shift : {0, 8, 16, 24}) tga += static_cast<char>(argb >> shift);
    }
    // A four-colour palette in the pattern's order, the pixels as 3-bit LZW codes with a clear code before
    // every pair, so that the code size never grows.
    const std::string gif(
        "GIF87a\x03\0\x02\0\x81\0\0\xFF\0\0\0\xFF\0\0\0\xFF\xFF\xFF\xFF"
        "\x2C\0\0\0\0\x03\0\x02\0\0\x02\x04\x44\xA8\x11\x29\0\x3B",
        43);
    const struct {
        std::string path;
        const TestImage& expected;
        int tolerance;  // per channel
    } rows[] = {
        {writePicture("pattern.png", 3, 2), pattern, 0},
        {bmp, pattern, 0},
        {jpeg, plain, 4},
        {tempDir() + "/pattern.tga", pattern, 0},
        {tempDir() + "/pattern.gif", pattern, 0},
    };
    savePng(pattern, rows[0].path);
    std::ofstream(rows[3].path, std::ios::binary) << tga;
    std::ofstream(rows[4].path, std::ios::binary) << gif;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        TextureEntry* entry = textureCache().acquire(row.path);
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(entry->width, row.expected.width);
        ASSERT_EQ(entry->height, row.expected.height);
        for (std::size_t i = 0; i < entry->pixels.size(); ++i) {
            for (int shift : {0, 8, 16, 24}) {
                const int got = static_cast<int>((entry->pixels[i] >> shift) & 0xFF);
                const int want = static_cast<int>((row.expected.pixels[i] >> shift) & 0xFF);
                EXPECT_LE(std::abs(got - want), row.tolerance) << "pixel " << i << ", bits from " << shift;
            }
        }
        textureCache().release(row.path);
    }
}

// Both pictures still have a user when the cache is cleared. Entries go whatever their count, and
// a release that comes later finds nothing and returns -1.
TEST_F(TextureCacheTest, ClearAllEmptiesTheCache) {
    TextureCache& cache = textureCache();
    ASSERT_NE(cache.acquire(writePicture("one.png", 2, 2)), nullptr);
    ASSERT_NE(cache.acquire(writePicture("two.png", 2, 2)), nullptr);
    cache.clearAll();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.release(tempDir() + "/one.png"), -1);
}

// A plain TEST, so no fixture sets up a device. The first expectation also shows that no earlier
// test in the process left one behind. The calls after it must all return normally without a
// device, and those that would draw or present report false.
TEST(TextureCacheWithoutDevice, AcquireGivesNothingAndKeepsNoEntry) {
    // Scene code builds Sprites in tests that never create a device.
    EXPECT_FALSE(graphics().hasDevice());
    EXPECT_EQ(textureCache().acquire("data/cursor.png"), nullptr);
    EXPECT_EQ(textureCache().size(), 0u);
    EXPECT_FALSE(graphics().spriteBatch || graphics().textFont || graphics().labelFont ||
                 graphics().dashLine);
    EXPECT_FALSE(graphics().clearFrame(0xFF000000));
    EXPECT_FALSE(graphics().presentFrame());
    EXPECT_FALSE(graphics().beginScene());
    graphics().setScissorTest(true);
    graphics().setScissorRect({1, 2, 3, 4});
    graphics().setScissorTest(false);
    graphics().notifyRenderReset(true);
    EXPECT_EQ(graphics().testCooperativeLevel(), DeviceState::Ready);
    // The values put in beforehand show that a failed conversion leaves its output alone.
    float x = 5;
    float y = 6;
    EXPECT_FALSE(graphics().windowToDocument(1, 1, x, y));
    EXPECT_EQ(x, 5);
    graphics().releaseDevice();
}

TEST_F(TextureCacheTest, PicturesDecodedAheadAreTheOnesAcquireLoads) {
    std::vector<std::string> names;
    // Width and colour both depend on i, so a picture handed out under the wrong name shows up:
    // number 5 is 8 wide and filled with 0xFF000005.
    for (int i = 0; i < 24; ++i) {
        writePicture("ahead" + std::to_string(i) + ".png", 3 + i, 2,
                     0xFF000000u | static_cast<std::uint32_t>(i));
        names.push_back(tempDir() + "/ahead" + std::to_string(i) + ".png");
    }
    std::ofstream(tempDir() + "/broken.png") << "not a picture";
    names.push_back(tempDir() + "/broken.png");
    names.push_back(tempDir() + "/missing.png");
    names.push_back(tempDir() + "\\AHEAD5.png");  // another spelling of one file: an entry of its own
    TextureCache& cache = textureCache();
    // The list has 27 names: 24 good pictures, two that cannot load and a second spelling of
    // number 5.
    cache.prefetch(names);
    // Some acquired in the loader's order, some out of it, and a few never: all must come out as a plain
    // load makes them, and those left over are dropped at the end.
    for (int i : {0, 1, 20, 2, 19, 3, 4, 5}) {
        SCOPED_TRACE(i);
        TextureEntry* entry = cache.acquire(names[static_cast<std::size_t>(i)]);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->width, 3 + i);
        EXPECT_EQ(entry->height, 2);
        EXPECT_EQ(entry->pixels, std::vector<std::uint32_t>(std::size_t(3 + i) * 2,
                                                            0xFF000000u | static_cast<std::uint32_t>(i)));
        EXPECT_EQ(entry->refCount, 2);
    }
    // A failure met while decoding ahead must reach the caller as the same null that a plain load
    // gives.
    EXPECT_EQ(cache.acquire(tempDir() + "/broken.png"), nullptr);
    EXPECT_EQ(cache.acquire(tempDir() + "/missing.png"), nullptr);
    TextureEntry* spelled = cache.acquire(tempDir() + "\\AHEAD5.png");
    ASSERT_NE(spelled, nullptr);
    EXPECT_EQ(spelled->width, 8);
    cache.endPrefetch();
    // Eight entries from the loop and one for the other spelling. The 16 pictures decoded ahead
    // but never acquired make no entries.
    EXPECT_EQ(cache.size(), 9u);
    // Number 10 was in the list but not acquired before the end, so its file is read anew; its
    // width is 3 + 10.
    TextureEntry* later = cache.acquire(names[10]);
    ASSERT_NE(later, nullptr) << "after the load, acquire decodes by itself again";
    EXPECT_EQ(later->width, 13);
}

}  // namespace
}  // namespace quintora::test
