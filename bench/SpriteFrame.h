// The frame that the sprite benchmarks of the desktop and the browser build both draw: 1,000 translucent
// 64 x 64 sprites at the same scattered places, blended through the device's SpriteBatch. Only the
// device behind GraphicsDevice differs between the two.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "gfx/GraphicsDevice.h"
#include "gfx/TextureCache.h"

namespace quintora::benchsprites {

constexpr int kSprites = 1000;
constexpr int kSide = 64;
constexpr std::uint32_t kColour = 0xC0FFFFFF;

struct Place {
    int x;
    int y;
};

// A translucent ARGB gradient, so that blending does real work on every pixel.
inline std::vector<std::uint32_t> gradient() {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSide) * kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            pixels[static_cast<std::size_t>(y * kSide + x)] = std::uint32_t(64 + 3 * x) << 24 |
                                                              std::uint32_t(4 * x) << 16 |
                                                              std::uint32_t(4 * y) << 8 | 0x80;
        }
    }
    return pixels;
}

// The same places on every run and in both builds: the generator is fully specified by the standard.
inline std::vector<Place> places() {
    std::mt19937 random(1234);
    std::vector<Place> result;
    for (int i = 0; i < kSprites; ++i) {
        const int x = int(random() % (1024 - kSide));
        result.push_back({x, int(random() % (768 - kSide))});
    }
    return result;
}

inline void drawFrame(const TextureEntry& texture, const std::vector<Place>& at) {
    GraphicsDevice& device = graphics();
    SpriteBatch& batch = *device.spriteBatch;
    device.clearFrame(0xFF000000);
    for (const Place& p : at) {
        if (!batch.begin()) continue;
        batch.setTransform({1, 1, float(p.x), float(p.y)});
        batch.draw(texture, {0, 0, kSide, kSide}, 0, 0, 0, 0, kColour);
        batch.end();
    }
    device.presentFrame();
}

}  // namespace quintora::benchsprites
