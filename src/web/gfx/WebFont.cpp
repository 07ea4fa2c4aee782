#include "web/gfx/WebFont.h"

#include <emscripten/emscripten.h>

#include "gfx/FaceMetrics.h"
#include "web/gfx/WebDevice.h"

namespace quintora {

namespace {

// The face the page loaded (player.js) before the module started; 1 when it is there.
EM_JS(int, faceLoaded, (), { return document.fonts && document.fonts.check("12px QuintoraSans") ? 1 : 0; });

// The largest pixel size whose line height fits `lineHeight`; its ascent in *ascent. The desktop's font
// library rounds up the face's ascent, and its ascent plus descent, each scaled to the size; the browser
// reports both rounded to whole pixels, so they are measured at the size of the face's design grid,
// where they are whole numbers, and scaled from there.
EM_JS(int, sizeForLineHeight, (int lineHeight, int* ascent), {
    const context = (Module.quintoraTextContext =
                         Module.quintoraTextContext || new OffscreenCanvas(1, 1).getContext("2d"));
    const grid = 2048;
    context.font = grid + "px QuintoraSans";
    const metrics = context.measureText("Hg");
    const up = metrics.fontBoundingBoxAscent / grid;
    const down = metrics.fontBoundingBoxDescent / grid;
    let best = 0;
    for (let size = 1; size <= lineHeight * 2; ++size) {
        if (Math.ceil(size * (up + down)) > lineHeight && best > 0) break;
        best = size;
        HEAP32[ascent >> 2] = Math.ceil(size * up);
    }
    return best;
});

// Renders the lines (separated by "\n") in white, `step` px apart, into a width x height block and copies
// its pixels as ARGB words with the glyphs' coverage as alpha. Each character goes to its own origin,
// `origins` holding one per character of all the lines in turn: the desktop advances its pen by whole
// pixels, the browser by fractions, and over a long line the two would drift apart by pixels.
EM_JS(void, renderLines,
      (int size, int ascent, int step, const char* text, const int* origins, int width, int height,
       std::uint32_t* argb),
      {
          const canvas = new OffscreenCanvas(width, height);
          const context = canvas.getContext("2d");
          context.font = size + "px QuintoraSans";
          context.fillStyle = "#fff";
          context.textBaseline = "alphabetic";
          let next = origins >> 2;
          UTF8ToString(text).split("\n").forEach(function(line, row) {
              for (const character of line) context.fillText(character, HEAP32[next++], row * step + ascent);
          });
          const rgba = context.getImageData(0, 0, width, height).data;
          const out = HEAPU32.subarray(argb >> 2, (argb >> 2) + width * height);
          for (let i = 0; i < out.length; ++i) out[i] = ((rgba[i * 4 + 3] << 24) | 0xFFFFFF) >>> 0;
      });

}  // namespace

std::unique_ptr<WebFont> WebFont::create(GraphicsDevice& device, int lineHeight) {
    const FaceMetrics* metrics = faceMetricsFor(lineHeight);
    if (!metrics || faceLoaded() == 0) return nullptr;
    int ascent = 0;
    const int size = sizeForLineHeight(lineHeight, &ascent);
    if (size <= 0) return nullptr;
    return std::unique_ptr<WebFont>(new WebFont(device, *metrics, lineHeight, size, ascent));
}

WebFont::WebFont(GraphicsDevice& device, const FaceMetrics& metrics, int lineHeight, int pixelSize,
                 int ascent)
    : TextBlockFont(lineHeight), device_(device), metrics_(metrics), pixelSize_(pixelSize), ascent_(ascent) {}

WebFont::~WebFont() {
    onDeviceLost();
}

bool WebFont::ready() const {
    return device_.hasDevice() && device_.spriteBatch;
}

void WebFont::release(WebFontBlock& block) const {
    if (block.image && block.image->texture) {
        deleteTexture(block.image->texture->name);
        delete block.image->texture;
        block.image->texture = nullptr;
    }
}

int WebFont::textWidth(const std::string& utf8) const {
    return measureLine(metrics_, utf8);
}

WebFontBlock WebFont::makeBlock(const TextBlockLayout& layout) const {
    WebFontBlock block;
    const std::vector<std::string>& lines = layout.rows;
    const int blockWidth = layout.size.width;
    const int blockHeight = layout.size.height;
    if (blockWidth > 0 && blockHeight > 0) {
        std::string joined;
        std::vector<int> origins;
        for (std::size_t row = 0; row < lines.size(); ++row) {
            joined += (row > 0 ? "\n" : "") + lines[row];
            const std::vector<int> lineOrigins = glyphOrigins(metrics_, lines[row]);
            origins.insert(origins.end(), lineOrigins.begin(), lineOrigins.end());
        }
        auto image = std::make_unique<TextureEntry>();
        image->width = blockWidth;
        image->height = blockHeight;
        image->pixels.assign(static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockHeight), 0);
        renderLines(pixelSize_, ascent_, lineHeight(), joined.c_str(), origins.data(), blockWidth,
                    blockHeight, image->pixels.data());
        image->texture = new TextureEntry::Texture;
        block.image = std::move(image);
    }
    return block;
}

void WebFont::drawBlock(const WebFontBlock& block, PixelRect layout, int width, int height,
                        std::uint32_t color) {
    if (!block.image) return;
    const PixelRect source = textBlockSource(block.image->width, block.image->height, width, height);
    device_.spriteBatch->draw(*block.image, source, 0, 0, static_cast<float>(layout.left),
                              static_cast<float>(layout.top), color);
}

}  // namespace quintora
