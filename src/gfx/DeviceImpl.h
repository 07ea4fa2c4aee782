// Inside the graphics library only: the SDL state behind GraphicsDevice, shared by the batch, the fonts,
// the line, the texture cache and the Canvas. Nothing outside src/gfx includes it but the graphics
// benchmark, which draws its bare comparison loop on the same renderer.
#pragma once

#include <SDL.h>

#include "gfx/DrawState.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/TextureCache.h"

namespace quintora {

// The renderer's copy of a cached image. Null `sdl` means "upload from TextureEntry::pixels when next
// drawn", which is how textures come back after a device reset.
struct TextureEntry::Texture {
    SDL_Texture* sdl = nullptr;
    // Every texel's alpha is 255 (found once at load). Such an image drawn at full alpha is copied without
    // blending: the software renderer copies far faster than it blends, and the pixels are the same.
    bool opaque = false;
    // The blend mode last set on `sdl`, so that a draw sets it only when it changes.
    SDL_BlendMode blendMode = SDL_BLENDMODE_BLEND;
};

struct GraphicsDevice::Impl : DrawState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Everything is drawn into this 1024 x 768 target; presenting scales it into the window.
    SDL_Texture* backBuffer = nullptr;
    // A window whose drawable area is exactly the document size needs no scaling, so a frame cleared to an
    // opaque colour is drawn straight into the window instead: presenting then copies nothing, which
    // halves the memory traffic of an idle redraw on a software renderer. Decided by clearFrame.
    bool direct = false;
    // The format of the back buffer and of fully opaque images. A software renderer draws into the
    // window's alpha-less surface, and a copy between two surfaces of one format is a plain memory copy
    // where a copy that drops or fills alpha goes pixel by pixel; every pixel a frame draws is opaque, so
    // nothing is lost by leaving the alpha out.
    Uint32 opaqueFormat = SDL_PIXELFORMAT_ARGB8888;
    bool vsync = false;  // the renderer was created waiting for the vertical blank

    bool resetPending = false;
    bool deviceResetPending = false;

    // clearFrame only records the clear: when the frame's first draw is an opaque copy over the whole
    // back buffer (a page picture), clearing first would only write pixels that the copy overwrites.
    // Everything that draws into or reads the back buffer calls flushClear() first.
    bool clearPending = false;
    std::uint32_t clearColour = 0;

    // Where this frame draws: the back buffer, or the window itself in direct mode (null).
    SDL_Texture* drawTarget() const { return direct ? nullptr : backBuffer; }
    // Makes the back buffer the render target again with the scissor state in force (after presenting
    // or after a Canvas drew straight into the window).
    void bindBackBuffer();
    void applyScissor();
    // Carries out a clear that clearFrame left pending (binding the back buffer).
    void flushClear();
    // The renderer texture of a cached image, uploaded on first use; null when it cannot be made.
    SDL_Texture* textureFor(TextureEntry& entry);
};

// Destroys the renderer copies of every cached image (before the renderer goes, or after a device reset).
void dropCachedTextures();

// Destroys the temporary renderers Canvas objects made on `window`, so that the device can create its own.
void surrenderCanvasRenderers(SDL_Window* window);
// Takes the temporary renderer a Canvas made on `window` away from it, for the device; null when none.
SDL_Renderer* adoptCanvasRenderer(SDL_Window* window);

// A number naming one renderer for as long as its textures are valid: fresh for every renderer made and
// again when a reset loses its textures; 0 once it is destroyed (or for null). An object holding a
// texture keeps the renderer and its serial: while rendererSerial(renderer) still gives that serial, the
// texture is alive and the object must destroy it itself; otherwise it went with its renderer.
unsigned rendererSerial(SDL_Renderer* renderer);
void rendererCreated(SDL_Renderer* renderer);  // also after a reset that lost the textures
void rendererDestroyed(SDL_Renderer* renderer);

}  // namespace quintora
