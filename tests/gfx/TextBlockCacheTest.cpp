// The text blocks both fonts keep: one per text and width, the least recently used released first when the
// cache is full, every block released when it is cleared, and the size a block is given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/TextBlockCache.h"

namespace quintora {
namespace {

struct CountedBlock {
    int serial = 0;
};

TEST(TextBlockCache, KeepsOneBlockPerTextAndWidth) {
    std::vector<int> released;
    TextBlockCache<CountedBlock> cache([&](CountedBlock& block) { released.push_back(block.serial); });
    int made = 0;
    auto make = [&] { return CountedBlock{++made}; };
    EXPECT_EQ(cache.blockFor("a", 10, make).serial, 1);
    EXPECT_EQ(cache.blockFor("a", 10, make).serial, 1);
    EXPECT_EQ(cache.blockFor("a", 11, make).serial, 2);
    EXPECT_EQ(cache.blockFor("a1", 0, make).serial, 3);
    EXPECT_EQ(cache.blockFor("a", 10, make).serial, 1);
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_TRUE(released.empty());
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(released.size(), 3u);
}

TEST(TextBlockCache, ReleasesTheLeastRecentlyUsedWhenFull) {
    std::vector<int> released;
    TextBlockCache<CountedBlock> cache([&](CountedBlock& block) { released.push_back(block.serial); });
    int made = 0;
    auto make = [&] { return CountedBlock{++made}; };
    for (std::size_t i = 0; i < kMaxTextBlocks; ++i) cache.blockFor(std::to_string(i), 100, make);
    // Using the first block again makes the second the oldest.
    cache.blockFor("0", 100, make);
    cache.blockFor("new", 100, make);
    EXPECT_EQ(cache.size(), kMaxTextBlocks);
    EXPECT_EQ(released, std::vector<int>{2});
    EXPECT_EQ(cache.blockFor("0", 100, make).serial, 1);
}

TEST(TextBlockCache, SizesABlockWithinTheLayoutAndTheLargestTexture) {
    struct Case {
        int widest;
        std::size_t lines;
        int layoutWidth;
        int lineHeight;
        TextBlockSize size;
    };
    const Case cases[] = {
        {50, 3, 100, 12, {50, 36, 3}},      {150, 1, 100, 12, {100, 12, 1}},
        {9000, 1, 9000, 12, {4096, 12, 1}}, {10, 1000, 100, 12, {10, 4096, 342}},
        {0, 0, 100, 12, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const TextBlockSize size = textBlockSize(c.widest, c.lines, c.layoutWidth, c.lineHeight);
        EXPECT_EQ(size.width, c.size.width) << c.widest << " " << c.lines;
        EXPECT_EQ(size.height, c.size.height) << c.widest << " " << c.lines;
        EXPECT_EQ(size.rows, c.size.rows) << c.widest << " " << c.lines;
    }
}

}  // namespace
}  // namespace quintora
