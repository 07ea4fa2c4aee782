// Images shared by file name with reference counts: every Sprite's picture and every bitmap font comes
// from here, loaded once per distinct name for the life of the process.
//
// Names compare as plain byte strings (two spellings of one file are two entries); the file itself is
// opened through the content path rules (backslashes, letter case). Entries never move while they exist.
// Main thread only. The device must exist before the first acquire.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quintora {

struct TextureEntry {
    struct Texture;  // the renderer's texture; opaque outside gfx
    Texture* texture = nullptr;
    int width = 0;  // the image file's own pixel size
    int height = 0;
    std::string fileName;                         // the key under which the entry is stored
    std::array<std::int32_t, 256> glyphWidths{};  // element 0 is -1 until measured
    int refCount = 0;                             // the cache's own reference plus one per acquire
    // Level-0 pixels as 32-bit ARGB, row after row (pitch = width), kept readable for glyph measuring.
    std::vector<std::uint32_t> pixels;
    std::string fileVersion;  // device, inode, size and time of the file when it was read
};

class TextureCache {
  public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The cached entry with one more reference, or a freshly loaded one holding two (the cache's and the
    // caller's); null when the file cannot be loaded, leaving no entry. A later acquire tries again when
    // the file was missing or has changed since; a file that exists but failed to decode (broken, or
    // claiming more than 16,384 pixels a side or 256 MB of pixels) is not read again while unchanged.
    TextureEntry* acquire(const std::string& fileName);
    // Drops one reference; returns the references left, removing the entry at zero or less; -1 when the
    // name is not cached.
    int release(const std::string& fileName);
    // Reads every cached picture whose file changed since it was read again, in place: the entry stays
    // where it is (sprites and fonts holding it see the new pixels) and its glyph widths are measured anew.
    // A changed file that no longer decodes leaves the entry as it was. Returns how many were read again.
    std::size_t refreshChanged();
    // Frees every texture and empties the cache (shutdown).
    void clearAll();

    // Starts decoding the pictures of `fileNames` that are not cached yet on worker threads, ahead of the
    // acquires that will ask for them (the document load); acquire then takes the decoded pixels. Nothing
    // changes in what acquire gives. On a machine with one core nothing is started.
    void prefetch(const std::vector<std::string>& fileNames);
    // Ends that decoding and frees what no acquire took.
    void endPrefetch();

    std::size_t size() const { return entries_.size(); }
    const TextureEntry* find(const std::string& fileName) const;
    // Visits every entry in key order; the graphics device uses it to drop and restore renderer copies.
    template <typename Visit>
    void forEachEntry(Visit visit) {
        for (auto& entry : entries_) visit(*entry.second);
    }

  private:
    std::map<std::string, std::unique_ptr<TextureEntry>> entries_;
    std::map<std::string, std::string> failed_;  // name -> version of the file that failed to decode
};

TextureCache& textureCache();

// Decodes `fileName` (through the content path rules) into entry's width, height and pixels exactly as
// acquire does, but without a device and without caching: the content checker's view of an image.
bool decodeImageFile(const std::string& fileName, TextureEntry& entry);

}  // namespace quintora
