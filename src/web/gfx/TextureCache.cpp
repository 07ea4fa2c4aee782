// The texture cache over browser-decoded images: the reference counts as on the desktop, and GL copies
// uploaded when first drawn.
#include "gfx/TextureCache.h"

#include "platform/ContentPath.h"
#include "web/gfx/BrowserImages.h"
#include "web/gfx/WebDevice.h"

namespace quintora {

namespace {

// Clearing the pointer lets a second call pass harmlessly. The GL name goes first, while the
// struct holding it still exists.
void destroyTexture(TextureEntry& entry) {
    if (!entry.texture) return;
    deleteTexture(entry.texture->name);
    delete entry.texture;
    entry.texture = nullptr;
}

}  // namespace

// Entries, counts and pixels stay, only the GL names become zero, so pointers from acquire remain
// valid and the next draw uploads again.
void dropCachedTextures() {
    textureCache().forEachEntry([](TextureEntry& entry) {
        if (entry.texture) deleteTexture(entry.texture->name);
    });
}

// Makes no GL call, so destruction needs no live context; GL copies are deleted by the other
// paths, which go through deleteTexture.
TextureCache::~TextureCache() {
    for (auto& [name, entry] : entries_) {
        delete entry->texture;
        entry->texture = nullptr;
    }
}

TextureEntry* TextureCache::acquire(const std::string& fileName) {
    auto found = entries_.find(fileName);
    if (found != entries_.end()) {
        ++found->second->refCount;
        return found->second.get();
    }
    GraphicsDevice::Impl* device = graphics().impl();
    if (!device || !device->context) return nullptr;

    auto entry = std::make_unique<TextureEntry>();
    if (!decodedImage(resolveContentPath(fileName), entry->width, entry->height, entry->pixels))
        return nullptr;
    entry->texture = new TextureEntry::Texture;
    // Uploading at once turns a texture that cannot be made into a failed acquire, before anything
    // enters the map.
    if (!device->textureFor(*entry)) {
        destroyTexture(*entry);
        return nullptr;
    }
    entry->fileName = fileName;
    entry->glyphWidths.fill(0);
    entry->glyphWidths[0] = -1;
    // A new entry starts at 2 while a hit adds 1: acquire then release leaves 1, and the entry
    // stays cached until another release or clearAll.
    entry->refCount = 2;
    // The map owns the entry through a unique_ptr, so this address survives the move and later
    // insertions.
    TextureEntry* result = entry.get();
    entries_.emplace(fileName, std::move(entry));
    return result;
}

// Returns the count left, or -1 for a name not cached; at zero, pointers to the entry dangle.
int TextureCache::release(const std::string& fileName) {
    auto found = entries_.find(fileName);
    if (found == entries_.end()) return -1;
    const int left = --found->second->refCount;
    if (left <= 0) {
        destroyTexture(*found->second);
        entries_.erase(found);
    }
    return left;
}

// Ignores the counts, so every pointer handed out by acquire becomes invalid.
void TextureCache::clearAll() {
    for (auto& [name, entry] : entries_) destroyTexture(*entry);
    entries_.clear();
}

const TextureEntry* TextureCache::find(const std::string& fileName) const {
    auto found = entries_.find(fileName);
    return found == entries_.end() ? nullptr : found->second.get();
}

TextureCache& textureCache() {
    static TextureCache cache;
    return cache;
}

}  // namespace quintora
