// Inside the graphics library only: the SDL state behind GraphicsDevice, shared by the batch, the fonts,
// the line, the texture cache and the Canvas. Nothing outside src/gfx includes it but the graphics
// benchmark, which draws its bare comparison loop on the same renderer.
#pragma once

#include <SDL.h>

#include "gfx/GraphicsDevice.h"
#include "gfx/TextureCache.h"

namespace quintora {

// The renderer's copy of a cached image. Null `sdl` means "upload from TextureEntry::pixels when next
// drawn", which is how textures come back after a device reset.
struct TextureEntry::Texture {
    SDL_Texture* sdl = nullptr;
};

struct GraphicsDevice::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Everything is drawn into this 1024 x 768 target; presenting scales it into the window.
    SDL_Texture* backBuffer = nullptr;
    int width = 0;
    int height = 0;
    bool windowed = true;

    bool alphaBlend = false;
    bool scissorOn = false;
    PixelRect scissor;
    SpriteTransform transform;

    bool resetPending = false;
    bool deviceResetPending = false;

    // Makes the back buffer the render target again with the scissor state in force (after presenting
    // or after a Canvas drew straight into the window).
    void bindBackBuffer();
    void applyScissor();
    // The renderer texture of a cached image, uploaded on first use; null when it cannot be made.
    SDL_Texture* textureFor(TextureEntry& entry);
};

// Destroys the renderer copies of every cached image (before the renderer goes, or after a device reset).
void dropCachedTextures();

// Destroys the temporary renderers Canvas objects made on `window`, so that the device can create its own.
void surrenderCanvasRenderers(SDL_Window* window);

// A counter that changes whenever a renderer is created or reset, so that objects holding renderer
// textures can tell that theirs are stale.
unsigned rendererGeneration();
void advanceRendererGeneration();

}  // namespace quintora
