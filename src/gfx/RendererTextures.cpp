// The desktop's side of the texture cache: decoding with SDL_image into 32-bit ARGB (on worker threads
// ahead of a document load), and the renderer copies that follow the device through resets.
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include "gfx/DeviceImpl.h"
#include "gfx/ImageHeader.h"
#include "gfx/ImagePrefetch.h"
#include "gfx/TextureBackend.h"
#include "platform/ContentSource.h"

namespace quintora {

namespace {

// The text after the last dot of the file name, "" when it has none. A TGA file has no signature, so
// SDL_image reads one only when told the type; the formats it knows by their bytes it reads as such,
// whatever the name says.
std::string extensionOf(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t folder = path.find_last_of("/\\");
    if (dot == std::string::npos || (folder != std::string::npos && dot < folder)) return "";
    return path.substr(dot + 1);
}

// Decodes the file into entry.pixels; false when SDL_image cannot read it, or when the picture is larger
// than the player decodes (refused from its header where the format has one we read). Touches nothing
// shared, so the prefetch workers call it too.
bool decodeInto(const std::string& path, TextureEntry& entry) {
    std::string bytes;
    if (readContent(path, contentLimits::kPictureBytes, bytes) != ContentStatus::Found) return false;
    ImageSize claimed;
    if (readImageSize(bytes, path, claimed) && !imageSizeAllowed(claimed)) return false;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded =
        source != nullptr ? IMG_LoadTyped_RW(source, 1, extensionOf(path).c_str()) : nullptr;
    if (!decoded) return false;
    if (!imageSizeAllowed({decoded->w, decoded->h})) {
        SDL_FreeSurface(decoded);
        return false;
    }
    // Converting to a format with alpha makes pixels of an alpha-less file opaque and turns a colour key
    // into transparency.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (!argb) return false;
    // A picture without pixels (a header may claim a width or height of 0) is no picture.
    if (argb->w <= 0 || argb->h <= 0) {
        SDL_FreeSurface(argb);
        return false;
    }
    entry.width = argb->w;
    entry.height = argb->h;
    try {
        entry.pixels.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
    } catch (const std::bad_alloc&) {
        SDL_FreeSurface(argb);
        return false;  // no memory for the pixels: a picture that does not load
    }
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

// The decoding ahead of a document load; one at a time, as there is one texture cache.
ImagePrefetch& imagePrefetch() {
    static ImagePrefetch prefetch;
    return prefetch;
}

}  // namespace

TextureLoad loadTexture(const std::string& path, TextureEntry& entry) {
    GraphicsDevice::Impl* device = graphics().impl();
    if (!device || !device->renderer) return TextureLoad::NoDevice;
    bool prefetched = false;
    bool decoded = imagePrefetch().take(path, entry, prefetched);
    if (!prefetched) decoded = decodeInto(path, entry);
    if (!decoded) return TextureLoad::Undecodable;
    entry.texture = new TextureEntry::Texture;
    entry.texture->opaque = std::all_of(entry.pixels.begin(), entry.pixels.end(),
                                        [](std::uint32_t argb) { return (argb >> 24) == 0xFF; });
    if (!device->textureFor(entry)) {
        destroyTexture(entry);
        return TextureLoad::NoTexture;
    }
    return TextureLoad::Loaded;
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

void prefetchTextures(const std::vector<std::string>& paths) {
    // The loading thread decodes too (what it asks for before a worker has begun), so one core gains
    // nothing.
    const unsigned cores = std::thread::hardware_concurrency();
    if (cores < 2 || paths.empty()) return;
    // SDL_image starts its decoders on first use; that must not happen on two threads at once.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_TIF | IMG_INIT_WEBP);
    imagePrefetch().start(paths, decodeInto, std::min(cores - 1, 7u));
}

void endPrefetchTextures() {
    imagePrefetch().stop();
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
    return decodeInto(fileName, entry);
}

}  // namespace quintora
