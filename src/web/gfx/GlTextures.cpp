// The browser's side of the texture cache: images the page decoded, and their GL copies.
#include "gfx/TextureBackend.h"
#include "platform/ContentPath.h"
#include "web/gfx/BrowserImages.h"
#include "web/gfx/WebDevice.h"

namespace quintora {

void dropCachedTextures() {
    textureCache().forEachEntry([](TextureEntry& entry) {
        if (entry.texture) deleteTexture(entry.texture->name);
    });
}

bool loadTexture(const std::string& fileName, TextureEntry& entry) {
    GraphicsDevice::Impl* device = graphics().impl();
    if (!device || !device->context) return false;
    if (!decodedImage(resolveContentPath(fileName), entry.width, entry.height, entry.pixels)) return false;
    entry.texture = new TextureEntry::Texture;
    if (!device->textureFor(entry)) {
        destroyTexture(entry);
        return false;
    }
    return true;
}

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
