// The texture cache's names, reference counts and remembered failures, the same in every build; the
// pictures themselves come from the renderer's side (TextureBackend.h).
#include "gfx/TextureCache.h"

#include <sys/stat.h>

#include "gfx/TextureBackend.h"
#include "platform/ContentSource.h"

namespace quintora {

namespace {

// What identifies one version of a file: a file that failed stays refused until it changes.
std::string fileVersion(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::string();
    return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" +
           std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec);
}

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [name, entry] : entries_) forgetTexture(*entry);
}

TextureEntry* TextureCache::acquire(const std::string& fileName) {
    auto found = entries_.find(fileName);
    if (found != entries_.end()) {
        ++found->second->refCount;
        return found->second.get();
    }
    // A file that failed to decode fails again while it is unchanged; every Item naming a broken or
    // oversized picture would otherwise read and reject it anew.
    std::string path;
    if (contentSource().locate(fileName, path) != ContentStatus::Found) return nullptr;
    const std::string version = fileVersion(path);
    const auto failed = failed_.find(fileName);
    if (failed != failed_.end() && failed->second == version) return nullptr;

    auto entry = std::make_unique<TextureEntry>();
    const TextureLoad load = loadTexture(path, *entry);
    if (load == TextureLoad::Undecodable && !version.empty()) failed_[fileName] = version;
    if (load != TextureLoad::Loaded) return nullptr;
    failed_.erase(fileName);
    entry->fileName = fileName;
    entry->fileVersion = version;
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

std::size_t TextureCache::refreshChanged() {
    std::size_t refreshed = 0;
    for (auto& [name, entry] : entries_) {
        // A picture that can no longer be reached within the magazine keeps what was read.
        std::string path;
        if (contentSource().locate(name, path) != ContentStatus::Found) continue;
        const std::string version = fileVersion(path);
        if (version.empty() || version == entry->fileVersion) continue;
        TextureEntry fresh;
        if (loadTexture(path, fresh) != TextureLoad::Loaded) continue;
        destroyTexture(*entry);
        entry->texture = fresh.texture;
        entry->width = fresh.width;
        entry->height = fresh.height;
        entry->pixels = std::move(fresh.pixels);
        entry->fileVersion = version;
        entry->glyphWidths.fill(0);
        entry->glyphWidths[0] = -1;
        ++refreshed;
    }
    return refreshed;
}

void TextureCache::clearAll() {
    for (auto& [name, entry] : entries_) destroyTexture(*entry);
    entries_.clear();
}

void TextureCache::prefetch(const std::vector<std::string>& fileNames) {
    std::vector<std::string> paths;
    for (const std::string& name : fileNames) {
        std::string path;
        if (entries_.count(name) == 0 && contentSource().locate(name, path) == ContentStatus::Found) {
            paths.push_back(path);
        }
    }
    prefetchTextures(paths);
}

void TextureCache::endPrefetch() {
    endPrefetchTextures();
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
