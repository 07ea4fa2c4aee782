// A picture in memory for drawing tests: 32-bit ARGB pixels row after row (pitch = width), as the graphics
// device and the Canvas read them back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quintora::test {

struct TestImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    TestImage() = default;
    TestImage(int w, int h, std::uint32_t fill = 0) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}

    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    std::uint32_t& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Writes `image` as a 32-bit PNG with alpha; false on failure.
bool savePng(const TestImage& image, const std::string& path);

// The 68 bytes of a PNG whose header claims `width` x `height` and whose data is garbage: decoding, were
// it started, would reserve the whole picture and then fail.
std::string claimingPng(std::uint32_t width, std::uint32_t height);
// Reads a PNG (any format SDL_image reads) into ARGB; an empty image on failure.
TestImage loadImage(const std::string& path);

}  // namespace quintora::test
