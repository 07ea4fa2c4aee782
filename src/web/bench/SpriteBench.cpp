// The browser half of the sprite benchmark: the desktop benchmark's frame of 1,000 blended sprites
// (bench/SpriteFrame.h) drawn through the WebGL2 device. The page asks for frames for a while and reads
// back one pixel after each, so that a frame counts only once the GL has drawn it.
#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>

#include <cstdio>

#include "SpriteFrame.h"
#include "web/test/ProvidedImage.h"

namespace {

using namespace quintora;
using namespace quintora::benchsprites;

constexpr const char* kSprite = "sprite.png";

TextureEntry* texture = nullptr;
std::vector<Place> at;

void drawnFrame() {
    drawFrame(*texture, at);
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

}  // namespace

extern "C" {

// Milliseconds per drawn frame, over whole frames that take at least `milliseconds` together after a
// few to warm up; negative when there is no device.
EMSCRIPTEN_KEEPALIVE double frameMilliseconds(double milliseconds) {
    if (!texture) return -1;
    for (int i = 0; i < 10; ++i) drawnFrame();
    const double start = emscripten_get_now();
    int frames = 0;
    double now = start;
    while (now - start < milliseconds) {
        drawnFrame();
        ++frames;
        now = emscripten_get_now();
    }
    return (now - start) / frames;
}
}

int main() {
    GraphicsDevice& device = graphics();
    if (!device.createDevice(nullptr, 1024, 768, false, 16, 32, true, 0, 1)) return 1;
    device.createObjects();
    const std::vector<std::uint32_t> pixels = gradient();
    provideImage(kSprite, kSide, kSide, pixels.data());
    texture = textureCache().acquire(kSprite);
    at = places();
    std::puts(texture ? "sprite bench ready" : "sprite bench: no texture");
    return 0;
}
