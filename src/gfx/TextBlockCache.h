// The rendered text blocks a font keeps between frames, the same in every renderer: one block per text and
// layout width (the layout height only clips, so a text box that grows or shrinks reuses its block), at
// most kMaxTextBlocks of them, the least recently used going first; the lines a block shows, the size it
// is given, and the part of it a layout rectangle shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gfx/GraphicsDevice.h"

namespace quintora {

// Enough for every text a page shows at once.
constexpr std::size_t kMaxTextBlocks = 256;
// The largest block texture: every renderer takes this size, and more never fits on the screen.
constexpr int kMaxTextBlockSide = 4096;

// How many lines of `lineHeight` a block can show.
std::size_t textBlockRows(int lineHeight);

struct TextBlockSize {
    int width = 0;
    int height = 0;
    std::size_t rows = 0;  // the lines the block shows, from the first
};

// The block for `lineCount` lines of `lineHeight`, the widest `widest` px, in a layout `layoutWidth` wide:
// no wider than the layout, and no side past kMaxTextBlockSide.
TextBlockSize textBlockSize(int widest, std::size_t lineCount, int layoutWidth, int lineHeight);

// A font's width in pixels of one line of UTF-8 text.
using LineMeasure = std::function<int(const std::string&)>;

// The first `maxLines` lines `utf8` breaks into for a layout `width` px wide, measured by `measure`
// (gfx/LineBreaking.h), as every font breaks them: a line too long for any block (more bytes than a block
// is pixels wide, four to a character) counts as wider than any layout, and the uncertainty a join adds
// to a line's width is at most a line's height.
std::vector<std::string> breakTextBlockLines(const std::string& utf8, int width, int lineHeight,
                                             const LineMeasure& measure,
                                             std::size_t maxLines = static_cast<std::size_t>(-1));

struct TextBlockLayout {
    std::vector<std::string> rows;  // the lines the block shows, each cut to what a block can show
    TextBlockSize size;
};

// The block of `text` for a layout `width` px wide: the text shown as UTF-8 (gfx/TextEncoding.h), broken
// into as many lines as a block shows, and the size those lines need.
TextBlockLayout layOutTextBlock(std::string_view text, int width, int lineHeight, const LineMeasure& measure);

// The size of a layout rectangle that has room for text; false for an empty one, where nothing is drawn
// (and no block made).
bool textLayoutSize(PixelRect layout, int& width, int& height);

// What a width x height layout shows of a blockWidth x blockHeight block: its top left, no larger than
// the layout.
PixelRect textBlockSource(int blockWidth, int blockHeight, int width, int height);

std::string textBlockKey(std::string_view text, int width);

// `Block` is what a renderer keeps of a block; `release` gives up its renderer resources as it leaves.
template <class Block>
class TextBlockCache {
  public:
    explicit TextBlockCache(std::function<void(Block&)> release) : release_(std::move(release)) {}
    TextBlockCache(const TextBlockCache&) = delete;
    TextBlockCache& operator=(const TextBlockCache&) = delete;

    // The block of `text` at layout `width`, made by `make()` when it is not kept yet (after the least
    // recently used block went, when the cache is full).
    template <class Make>
    Block& blockFor(std::string_view text, int width, Make make) {
        std::string key = textBlockKey(text, width);
        auto found = entries_.find(key);
        if (found != entries_.end()) {
            found->second.lastUse = ++useClock_;
            return found->second.block;
        }
        if (entries_.size() >= kMaxTextBlocks) evictOldest();
        Entry entry;
        entry.lastUse = ++useClock_;
        entry.block = make();
        return entries_.emplace(std::move(key), std::move(entry)).first->second.block;
    }

    // Releases and forgets every block.
    void clear() {
        for (auto& [key, entry] : entries_) release_(entry.block);
        entries_.clear();
    }

    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        Block block;
        std::uint64_t lastUse = 0;
    };

    void evictOldest() {
        auto oldest = entries_.begin();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        }
        if (oldest == entries_.end()) return;
        release_(oldest->second.block);
        entries_.erase(oldest);
    }

    std::function<void(Block&)> release_;
    std::unordered_map<std::string, Entry> entries_;
    std::uint64_t useClock_ = 0;
};

}  // namespace quintora
