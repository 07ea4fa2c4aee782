// The texture cache's names and reference counts, the same in every build; the pictures themselves come
// from the renderer's side (TextureBackend.h).
#include "gfx/TextureCache.h"

#include "gfx/TextureBackend.h"

namespace quintora {

TextureCache::~TextureCache() {
    for (auto& [name, entry] : entries_) forgetTexture(*entry);
}

TextureEntry* TextureCache::acquire(const std::string& fileName) {
    auto found = entries_.find(fileName);
    if (found != entries_.end()) {
        ++found->second->refCount;
        return found->second.get();
    }
    auto entry = std::make_unique<TextureEntry>();
    if (!loadTexture(fileName, *entry)) return nullptr;
    entry->fileName = fileName;
    entry->glyphWidths.fill(0);
    entry->glyphWidths[0] = -1;
    entry->refCount = 2;
    TextureEntry* result = entry.get();
    entries_.emplace(fileName, std::move(entry));
    return result;
}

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
