// The Canvas: a temporary renderer of its own until the graphics device takes the window over, then the
// device's renderer drawing straight into the window.
#include "gfx/Canvas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "gfx/DeviceImpl.h"
#include "gfx/TextEncoding.h"

namespace quintora {

namespace {

constexpr int kUiFontSize = 12;

// Holds plain pointers to the canvases that exist: the constructor adds one and the destructor
// removes it. The two functions below use the list to find the canvases of a window.
std::vector<Canvas*>& liveCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

}  // namespace

void surrenderCanvasRenderers(SDL_Window* window) {
    for (Canvas* canvas : liveCanvases()) {
        if (canvas->window() == window) canvas->surrender();
    }
}

// The caller becomes the owner of the renderer returned. Canvases that hold none of their own are
// passed over, and null means that no canvas of this window had one.
SDL_Renderer* adoptCanvasRenderer(SDL_Window* window) {
    for (Canvas* canvas : liveCanvases()) {
        if (canvas->window() != window) continue;
        if (SDL_Renderer* renderer = canvas->handOver()) return renderer;
    }
    return nullptr;
}

// A font that is set stands for one successful TTF_Init still to be matched by TTF_Quit. If
// opening fails, the constructor gives that back at once and the destructor does nothing. Copying
// is forbidden because two copies would close the same font.
struct Canvas::Face {
    TTF_Font* font = nullptr;
    Face() {
        if (TTF_Init() == 0) {
            font = TTF_OpenFont(QUINTORA_FONT_FILE, kUiFontSize);
            if (!font) TTF_Quit();
        }
    }
    ~Face() {
        if (!font) return;
        TTF_CloseFont(font);
        TTF_Quit();
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
};

CanvasImage::CanvasImage(const std::uint32_t* argb, int width, int height) {
    // Bad input leaves the pixels empty, and drawImage skips such an image.
    if (!argb || width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    pixels_.assign(argb, argb + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

CanvasImage::~CanvasImage() {
    // A texture of a renderer that has since gone (or was reset) was freed with it.
    if (texture_ && rendererSerial(owner_) == ownerSerial_) SDL_DestroyTexture(texture_);
}

Canvas::Canvas(SDL_Window* window) : window_(window) {
    liveCanvases().push_back(this);
}

Canvas::~Canvas() {
    auto& canvases = liveCanvases();
    canvases.erase(std::remove(canvases.begin(), canvases.end(), this), canvases.end());
    // This clears the texts only when the canvas has its own renderer; the call after it covers
    // texts made on the device's renderer.
    surrender();
    forgetTexts();
    delete face_;
}

void Canvas::forgetTexts() {
    // Without a matching serial the textures went with their renderer, so only the entries are
    // dropped.
    if (rendererSerial(textOwner_) == textOwnerSerial_) {
        for (auto& [text, rendered] : texts_) SDL_DestroyTexture(rendered.texture);
    }
    texts_.clear();
    textOwner_ = nullptr;
    textOwnerSerial_ = 0;
}

void Canvas::surrender() {
    if (!own_) return;
    // The texts must go first: destroying the renderer frees its textures, and destroying them
    // afterwards would touch freed memory.
    forgetTexts();
    rendererDestroyed(own_);
    SDL_DestroyRenderer(own_);
    own_ = nullptr;
}

SDL_Renderer* Canvas::handOver() {
    // The textures stay valid: they belong to the renderer, which lives on as the device's.
    SDL_Renderer* renderer = own_;
    own_ = nullptr;
    return renderer;
}

// Each drawing call asks here again, because the device may have taken the window over since the
// last one. The result should not be kept between calls.
SDL_Renderer* Canvas::renderer() {
    if (!window_) return nullptr;
    SDL_Renderer* chosen = nullptr;
    GraphicsDevice::Impl* device = graphics().impl();
    if (device->renderer && device->window == window_) {
        surrender();
        chosen = device->renderer;
        // The device's renderer is shared, so a render target or clip rectangle left set on it
        // would misplace or cut what the canvas draws.
        if (SDL_GetRenderTarget(chosen)) SDL_SetRenderTarget(chosen, nullptr);
        SDL_RenderSetClipRect(chosen, nullptr);
    } else {
        if (!own_) {
            own_ = SDL_CreateRenderer(window_, -1, 0);
            // If SDL's own choice of driver fails, the software renderer is tried before giving
            // up.
            if (!own_) own_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            if (!own_) return nullptr;
            rendererCreated(own_);
        }
        chosen = own_;
    }
    // Text textures of another renderer, or of this one before a reset, cannot be drawn here: they are
    // destroyed where their renderer still holds them, and made again on the chosen one.
    if (chosen != textOwner_ || rendererSerial(chosen) != textOwnerSerial_) {
        forgetTexts();
        textOwner_ = chosen;
        textOwnerSerial_ = rendererSerial(chosen);
    }
    return chosen;
}

bool Canvas::ready() {
    return renderer() != nullptr;
}

void Canvas::setColor(SDL_Renderer* target, std::uint32_t argb) {
    // The casts keep the low eight bits of each shift: 0x80FF0000 gives red 255, green 0, blue 0
    // and alpha 128.
    SDL_SetRenderDrawColor(target, static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                           static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24));
    SDL_SetRenderDrawBlendMode(target, (argb >> 24) == 0xFF ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void Canvas::clear(std::uint32_t argb) {
    SDL_Renderer* target = renderer();
    if (!target) return;
    setColor(target, argb);
    SDL_RenderClear(target);
}

void Canvas::fillRect(int x, int y, int width, int height, std::uint32_t argb) {
    SDL_Renderer* target = renderer();
    if (!target || width <= 0 || height <= 0) return;
    setColor(target, argb);
    const SDL_Rect rect{x, y, width, height};
    SDL_RenderFillRect(target, &rect);
}

void Canvas::drawRect(int x, int y, int width, int height, std::uint32_t argb) {
    SDL_Renderer* target = renderer();
    if (!target || width <= 0 || height <= 0) return;
    setColor(target, argb);
    const SDL_Rect rect{x, y, width, height};
    SDL_RenderDrawRect(target, &rect);
}

void Canvas::drawFocusRect(int x, int y, int width, int height, std::uint32_t argb) {
    SDL_Renderer* target = renderer();
    if (!target || width <= 0 || height <= 0) return;
    setColor(target, argb);
    std::vector<SDL_Point> dots;
    // Walk the outline once, clockwise from the top-left corner, setting every other pixel.
    const int right = x + width - 1;
    const int bottom = y + height - 1;
    int step = 0;
    // The step count runs on across the corners, so the dots keep alternating. A 4 by 3 rectangle
    // at 0,0 visits 10 pixels and sets 5: (0,0), (2,0), (3,1), (2,2) and (0,2).
    auto visit = [&](int px, int py) {
        if (step++ % 2 == 0) dots.push_back({px, py});
    };
    for (int px = x; px <= right; ++px) visit(px, y);
    for (int py = y + 1; py <= bottom; ++py) visit(right, py);
    // The extra conditions here and in the next loop keep a rectangle one pixel high or wide from
    // going back over the same line and filling its gaps.
    for (int px = right - 1; px >= x && bottom > y; --px) visit(px, bottom);
    for (int py = bottom - 1; py > y && right > x; --py) visit(x, py);
    SDL_RenderDrawPoints(target, dots.data(), static_cast<int>(dots.size()));
}

void Canvas::measureText(std::string_view text, int& width, int& height) {
    width = 0;
    height = 0;
    // The font is opened on first need. A failed attempt leaves a Face without a font, so it is
    // not tried again; both sizes then stay 0. Empty text still gets the font's height.
    if (!face_) face_ = new Face;
    if (!face_->font) return;
    height = TTF_FontHeight(face_->font);
    const std::string utf8 = toDisplayUtf8(text);
    if (!utf8.empty()) TTF_SizeUTF8(face_->font, utf8.c_str(), &width, nullptr);
}

void Canvas::drawText(std::string_view text, int x, int y, std::uint32_t argb) {
    SDL_Renderer* target = renderer();
    if (!target || text.empty()) return;
    if (!face_) face_ = new Face;
    if (!face_->font) return;
    const std::string key(text);
    auto found = texts_.find(key);
    if (found == texts_.end()) {
        Text rendered;
        // The text is rendered in white and tinted when drawn, so one cached texture serves every
        // colour and the key needs only the text.
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended(face_->font, toDisplayUtf8(text).c_str(), {255, 255, 255, 255});
        if (surface) {
            rendered.texture = SDL_CreateTextureFromSurface(target, surface);
            rendered.width = surface->w;
            rendered.height = surface->h;
            SDL_FreeSurface(surface);
        }
        // A failure is not cached, so the next draw of this text tries again.
        if (!rendered.texture) return;
        SDL_SetTextureBlendMode(rendered.texture, SDL_BLENDMODE_BLEND);
        found = texts_.emplace(key, rendered).first;
    }
    const Text& rendered = found->second;
    SDL_SetTextureColorMod(rendered.texture, static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                           static_cast<Uint8>(argb));
    SDL_SetTextureAlphaMod(rendered.texture, static_cast<Uint8>(argb >> 24));
    const SDL_Rect at{x, y, rendered.width, rendered.height};
    SDL_RenderCopy(target, rendered.texture, nullptr, &at);
}

void Canvas::drawImage(CanvasImage& image, int x, int y, int width, int height) {
    SDL_Renderer* target = renderer();
    if (!target || image.pixels_.empty() || width <= 0 || height <= 0) return;
    // The texture is made on first draw and again whenever the target or its serial differs, from
    // the pixels the image keeps for that purpose.
    if (!image.texture_ || image.owner_ != target || rendererSerial(target) != image.ownerSerial_) {
        if (image.texture_ && rendererSerial(image.owner_) == image.ownerSerial_)
            SDL_DestroyTexture(image.texture_);
        image.texture_ = SDL_CreateTexture(target, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           image.width_, image.height_);
        image.owner_ = target;
        image.ownerSerial_ = rendererSerial(target);
        if (!image.texture_) return;
        // The pitch is in bytes: four for each pixel of a row.
        SDL_UpdateTexture(image.texture_, nullptr, image.pixels_.data(), image.width_ * 4);
        SDL_SetTextureBlendMode(image.texture_, SDL_BLENDMODE_BLEND);
    }
    const SDL_Rect at{x, y, width, height};
    SDL_RenderCopy(target, image.texture_, nullptr, &at);
}

void Canvas::present() {
    SDL_Renderer* target = renderer();
    if (!target) return;
    SDL_RenderPresent(target);
    GraphicsDevice::Impl* device = graphics().impl();
    // Getting the renderer pointed it at the window, so the device is told to bind its back buffer
    // again; a canvas's own renderer needs no such step.
    if (target == device->renderer) device->bindBackBuffer();
}

bool Canvas::readPixels(std::vector<std::uint32_t>& argb, int& width, int& height) {
    SDL_Renderer* target = renderer();
    if (!target) return false;
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(target, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    // The buffer is resized before the read, so a failed read still replaces its contents, while
    // width and height change only on success.
    argb.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    if (SDL_RenderReadPixels(target, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4) != 0)
        return false;
    width = w;
    height = h;
    return true;
}

}  // namespace quintora
