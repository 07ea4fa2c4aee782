// The browser's side of the texture cache: images the page decoded, and their GL copies.
#include "gfx/TextureBackend.h"
#include "web/gfx/BrowserImages.h"
#include "web/gfx/WebDevice.h"

namespace quintora {

void dropCachedTextures() {
    textureCache().forEachEntry([](TextureEntry& entry) {
        if (entry.texture) deleteTexture(entry.texture->name);
    });
}

TextureLoad loadTexture(const std::string& path, TextureEntry& entry) {
    GraphicsDevice::Impl* device = graphics().impl();
    if (!device || !device->context) return TextureLoad::NoDevice;
    if (!decodedImage(path, entry.width, entry.height, entry.pixels)) return TextureLoad::Undecodable;
    entry.texture = new TextureEntry::Texture;
    if (!device->textureFor(entry)) {
        destroyTexture(entry);
        return TextureLoad::NoTexture;
    }
    return TextureLoad::Loaded;
}

// The page decoded every picture of the magazine before the document was read.
void prefetchTextures(const std::vector<std::string>&) {}

void endPrefetchTextures() {}

void destroyTexture(TextureEntry& entry) {
    if (!entry.texture) return;
    deleteTexture(entry.texture->name);
    forgetTexture(entry);
}

void forgetTexture(TextureEntry& entry) {
    delete entry.texture;
    entry.texture = nullptr;
}

}  // namespace quintora
