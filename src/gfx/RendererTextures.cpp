// The desktop's side of the texture cache: decoding with SDL_image into 32-bit ARGB, and the renderer
// copies that follow the device through resets.
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "gfx/DeviceImpl.h"
#include "gfx/TextureBackend.h"
#include "platform/ContentPath.h"

namespace quintora {

namespace {

// Decodes the file into entry.pixels; false when SDL_image cannot read it.
bool decodeInto(const std::string& path, TextureEntry& entry) {
    SDL_Surface* decoded = IMG_Load(path.c_str());
    if (!decoded) return false;
    // Converting to a format with alpha makes pixels of an alpha-less file opaque and turns a colour key
    // into transparency.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (!argb) return false;
    entry.width = argb->w;
    entry.height = argb->h;
    entry.pixels.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
    const bool locked = SDL_MUSTLOCK(argb) ? SDL_LockSurface(argb) == 0 : true;
    if (locked) {
        for (int row = 0; row < argb->h; ++row) {
            std::memcpy(
                &entry.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(argb->w)],
                static_cast<const Uint8*>(argb->pixels) + static_cast<std::ptrdiff_t>(row) * argb->pitch,
                static_cast<std::size_t>(argb->w) * 4);
        }
        if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
    }
    SDL_FreeSurface(argb);
    return locked;
}

}  // namespace

bool loadTexture(const std::string& fileName, TextureEntry& entry) {
    GraphicsDevice::Impl* device = graphics().impl();
    if (!device || !device->renderer) return false;
    if (!decodeInto(resolveContentPath(fileName), entry)) return false;
    entry.texture = new TextureEntry::Texture;
    entry.texture->opaque = std::all_of(entry.pixels.begin(), entry.pixels.end(),
                                        [](std::uint32_t argb) { return (argb >> 24) == 0xFF; });
    if (!device->textureFor(entry)) {
        destroyTexture(entry);
        return false;
    }
    return true;
}

void destroyTexture(TextureEntry& entry) {
    if (!entry.texture) return;
    if (entry.texture->sdl) SDL_DestroyTexture(entry.texture->sdl);
    forgetTexture(entry);
}

void forgetTexture(TextureEntry& entry) {
    delete entry.texture;
    entry.texture = nullptr;
}

void dropCachedTextures() {
    TextureCache& cache = textureCache();
    cache.forEachEntry([](TextureEntry& entry) {
        if (entry.texture && entry.texture->sdl) {
            SDL_DestroyTexture(entry.texture->sdl);
            entry.texture->sdl = nullptr;
        }
    });
}

bool decodeImageFile(const std::string& fileName, TextureEntry& entry) {
    return decodeInto(resolveContentPath(fileName), entry);
}

}  // namespace quintora
