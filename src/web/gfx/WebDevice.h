// Inside the web graphics layer only: the WebGL2 state behind GraphicsDevice, shared by the sprite batch,
// the dashed line and the texture cache. Everything is drawn straight into the page's canvas, whose
// drawing buffer is the 1024 x 768 back buffer; the browser scales the canvas to the page.
#pragma once

#include <GLES3/gl3.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <vector>

#include "gfx/DrawState.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/TextureCache.h"

namespace quintora {

// The GL copy of a cached image. Zero `name` means "upload from TextureEntry::pixels when next drawn".
struct TextureEntry::Texture {
    GLuint name = 0;
};

// One corner of a drawn quad: document position, texel position in [0, 1], and the modulating colour.
struct QuadVertex {
    float x, y;
    float u, v;
    std::uint8_t r, g, b, a;
};

struct GraphicsDevice::Impl : DrawState {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    GLuint program = 0;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLint sizeUniform = -1;
    // A single white texel: solid shapes (the dashed line) go through the same shader as images.
    GLuint whiteTexture = 0;

    // Triangles not drawn yet: consecutive draws with the same texture and blending reach the GL as one
    // call, made when either changes and before anything else touches the picture or the scissor.
    std::vector<QuadVertex> pending;
    GLuint pendingTexture = 0;
    bool pendingBlend = false;

    void applyScissor();
    // Draws triangles (three vertices each) with `texture`, blended when `blend` is on; they may wait in
    // `pending` for more of the same.
    void drawTriangles(const std::vector<QuadVertex>& vertices, GLuint texture, bool blend);
    // Hands the waiting triangles to the GL.
    void flush();
    // The GL texture of a cached image, uploaded on first use; 0 when it cannot be made.
    GLuint textureFor(TextureEntry& entry);
};

// Deletes the GL copies of every cached image (before the context goes).
void dropCachedTextures();

// Deletes a GL texture and zeroes its name, first drawing the triangles that still wait to use it.
void deleteTexture(GLuint& name);

}  // namespace quintora
