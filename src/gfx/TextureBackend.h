// Inside the graphics layers only: what the texture cache asks of the renderer behind it. The cache keeps
// the names, the reference counts and the files that failed; the desktop (SDL_image and SDL_Renderer) and
// the browser (its decoded images and WebGL2) each make and free the pictures.
#pragma once

#include <string>
#include <vector>

#include "gfx/TextureCache.h"

namespace quintora {

enum class TextureLoad {
    Loaded,
    NoDevice,     // nothing to make a texture on (yet): nothing is known about the file
    Undecodable,  // the file does not decode, or claims more pixels than the player decodes
    NoTexture,    // the renderer refused the texture
};

// Decodes the file at `path` (resolved through the content path rules) into entry's size and pixels and
// makes its renderer copy; anything but Loaded leaves entry without a texture.
TextureLoad loadTexture(const std::string& path, TextureEntry& entry);
// Frees the entry's renderer copy and its texture record.
void destroyTexture(TextureEntry& entry);
// Frees only the texture record: at process exit the renderer may be gone already.
void forgetTexture(TextureEntry& entry);

// Starts decoding the files at `paths` ahead of the loadTexture calls that will ask for them, where the
// renderer's side gains from it; endPrefetchTextures drops whatever was not asked for.
void prefetchTextures(const std::vector<std::string>& paths);
void endPrefetchTextures();

}  // namespace quintora
