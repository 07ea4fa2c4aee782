// Inside the graphics layers only: what the texture cache asks of the renderer behind it. The cache keeps
// the names and the reference counts; the desktop (SDL_image and SDL_Renderer) and the browser (its
// decoded images and WebGL2) each make and free the pictures.
#pragma once

#include <string>

#include "gfx/TextureCache.h"

namespace quintora {

// Decodes `fileName` (through the content path rules) into entry's size and pixels and makes its
// renderer copy; false when there is no device or either step fails, leaving entry without a texture.
bool loadTexture(const std::string& fileName, TextureEntry& entry);
// Frees the entry's renderer copy and its texture record.
void destroyTexture(TextureEntry& entry);
// Frees only the texture record: at process exit the renderer may be gone already.
void forgetTexture(TextureEntry& entry);

}  // namespace quintora
