// The launcher's and the loading screen's Canvas in a page: a 2D canvas laid over the player's canvas,
// because the player's canvas holds the WebGL context from createDevice on and a canvas never changes its
// kind of context. The overlay takes the size of the player's canvas at every clear, so it shows the
// dialog at the launcher's size and the loading screen at the page's; the page removes it when the
// magazine starts. Text is the page's Liberation Sans web font at 12 px.
#include "gfx/Canvas.h"

#include <emscripten/emscripten.h>

namespace quintora {

namespace {

EM_JS(int, overlayReady, (), {
    if (!Module.quintoraOverlay) {
        const overlay = document.createElement("canvas");
        overlay.id = "launcher";
        Module.canvas.parentElement.appendChild(overlay);
        Module.quintoraOverlay = overlay.getContext("2d");
        Module.quintoraOverlayImages = new Map();
    }
    return Module.quintoraOverlay ? 1 : 0;
});

EM_JS(void, overlayClear, (std::uint32_t argb), {
    const context = Module.quintoraOverlay;
    const canvas = context.canvas;
    if (canvas.width != Module.canvas.width) canvas.width = Module.canvas.width;
    if (canvas.height != Module.canvas.height) canvas.height = Module.canvas.height;
    context.fillStyle = "#" + (argb & 0xFFFFFF).toString(16).padStart(6, "0");
    context.fillRect(0, 0, canvas.width, canvas.height);
});

EM_JS(void, overlayFill, (int x, int y, int width, int height, std::uint32_t argb), {
    const context = Module.quintoraOverlay;
    context.fillStyle = "rgba(" + ((argb >>> 16) & 255) + "," + ((argb >>> 8) & 255) + "," + (argb & 255) +
                        "," + ((argb >>> 24) / 255) + ")";
    context.fillRect(x, y, width, height);
});

// Width and height of one line of UI text.
EM_JS(void, overlayMeasure, (const char* text, int* size), {
    const context = Module.quintoraOverlay;
    context.font = "12px QuintoraSans";
    const metrics = context.measureText(UTF8ToString(text));
    HEAP32[size >> 2] = Math.ceil(metrics.width);
    HEAP32[(size >> 2) + 1] =
        Math.ceil(metrics.fontBoundingBoxAscent) + Math.ceil(metrics.fontBoundingBoxDescent);
});

EM_JS(void, overlayText, (const char* text, int x, int y, std::uint32_t argb), {
    const context = Module.quintoraOverlay;
    context.font = "12px QuintoraSans";
    context.textBaseline = "alphabetic";
    context.fillStyle = "#" + (argb & 0xFFFFFF).toString(16).padStart(6, "0");
    const ascent = Math.ceil(context.measureText("").fontBoundingBoxAscent);
    context.fillText(UTF8ToString(text), x, y + ascent);
});

// Each picture becomes a bitmap once, named by the address of its pixels.
EM_JS(void, overlayImage,
      (const std::uint32_t* argb, int imageWidth, int imageHeight, int x, int y, int width, int height), {
          const images = Module.quintoraOverlayImages;
          let picture = images.get(argb);
          if (!picture) {
              picture = document.createElement("canvas");
              picture.width = imageWidth;
              picture.height = imageHeight;
              const pixels = new ImageData(imageWidth, imageHeight);
              const words = HEAPU32.subarray(argb >> 2, (argb >> 2) + imageWidth * imageHeight);
              for (let i = 0; i < words.length; ++i) {
                  pixels.data[i * 4] = (words[i] >>> 16) & 255;
                  pixels.data[i * 4 + 1] = (words[i] >>> 8) & 255;
                  pixels.data[i * 4 + 2] = words[i] & 255;
                  pixels.data[i * 4 + 3] = words[i] >>> 24;
              }
              picture.getContext("2d").putImageData(pixels, 0, 0);
              images.set(argb, picture);
          }
          Module.quintoraOverlay.drawImage(picture, x, y, width, height);
      });

EM_JS(void, overlayForget, (const std::uint32_t* argb), {
    if (Module.quintoraOverlayImages) Module.quintoraOverlayImages.delete(argb);
});

}  // namespace

CanvasImage::CanvasImage(const std::uint32_t* argb, int width, int height)
    : pixels_(argb, argb + static_cast<std::size_t>(width) * height), width_(width), height_(height) {}

CanvasImage::~CanvasImage() {
    overlayForget(pixels_.data());
}

Canvas::Canvas(SDL_Window* window) : window_(window) {}

Canvas::~Canvas() = default;

bool Canvas::ready() {
    return overlayReady() != 0;
}

void Canvas::clear(std::uint32_t argb) {
    if (ready()) overlayClear(argb);
}

void Canvas::fillRect(int x, int y, int width, int height, std::uint32_t argb) {
    if (ready() && width > 0 && height > 0) overlayFill(x, y, width, height, argb);
}

void Canvas::drawRect(int x, int y, int width, int height, std::uint32_t argb) {
    if (width <= 0 || height <= 0) return;
    fillRect(x, y, width, 1, argb);
    fillRect(x, y + height - 1, width, 1, argb);
    fillRect(x, y, 1, height, argb);
    fillRect(x + width - 1, y, 1, height, argb);
}

void Canvas::drawFocusRect(int x, int y, int width, int height, std::uint32_t argb) {
    for (int i = 0; i < width; i += 2) {
        fillRect(x + i, y, 1, 1, argb);
        fillRect(x + i, y + height - 1, 1, 1, argb);
    }
    for (int i = 0; i < height; i += 2) {
        fillRect(x, y + i, 1, 1, argb);
        fillRect(x + width - 1, y + i, 1, 1, argb);
    }
}

void Canvas::drawText(std::string_view text, int x, int y, std::uint32_t argb) {
    if (ready()) overlayText(std::string(text).c_str(), x, y, argb);
}

void Canvas::measureText(std::string_view text, int& width, int& height) {
    width = height = 0;
    if (!ready()) return;
    int size[2] = {};
    overlayMeasure(std::string(text).c_str(), size);
    width = size[0];
    height = size[1];
}

void Canvas::drawImage(CanvasImage& image, int x, int y, int width, int height) {
    if (ready() && image.width_ > 0 && image.height_ > 0) {
        overlayImage(image.pixels_.data(), image.width_, image.height_, x, y, width, height);
    }
}

// The browser shows a 2D canvas as it is drawn.
void Canvas::present() {}

}  // namespace quintora
