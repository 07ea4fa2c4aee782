// The graphics device over SDL_Renderer: creation with its fallbacks, the back buffer and its scaled
// presentation, render states, reset handling and release.
//
// There is no runtime version to check before creating a renderer (SDL is linked, not probed), so the
// "wrong version" line never applies here; and SDL_RenderPresent reports no driver-internal error, so
// presenting never ends the process.
#include "gfx/GraphicsDevice.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "gfx/DeviceImpl.h"
#include "gfx/Letterbox.h"
#include "gfx/RendererDashLine.h"
#include "gfx/RendererSpriteBatch.h"
#include "gfx/TrueTypeFont.h"
#include "platform/FullScreen.h"

namespace quintora {

namespace {

std::map<SDL_Renderer*, unsigned>& liveRenderers() {
    static std::map<SDL_Renderer*, unsigned> serials;
    return serials;
}
unsigned lastSerial = 0;

// Scissor edges beyond this many pixels either side of the target cut nothing more than the target's own
// edge does. Content can place a box's ends anywhere up to the int limits, and neither their distance
// nor SDL's own end = start + size fits an int there.
constexpr int kScissorReach = 1 << 24;

SDL_Rect toSdlRect(PixelRect r) {
    const auto near = [](int edge) { return std::clamp(edge, -kScissorReach, kScissorReach); };
    const int left = near(r.left);
    const int top = near(r.top);
    return {left, top, std::max(near(r.right) - left, 0), std::max(near(r.bottom) - top, 0)};
}

}  // namespace

unsigned rendererSerial(SDL_Renderer* renderer) {
    const auto found = liveRenderers().find(renderer);
    return found == liveRenderers().end() ? 0 : found->second;
}

void rendererCreated(SDL_Renderer* renderer) {
    if (renderer) liveRenderers()[renderer] = ++lastSerial;
}

void rendererDestroyed(SDL_Renderer* renderer) {
    liveRenderers().erase(renderer);
}

void GraphicsDevice::Impl::applyScissor() {
    if (!renderer) return;
    if (scissorOn) {
        const SDL_Rect rect = toSdlRect(scissor);
        SDL_RenderSetClipRect(renderer, &rect);
    } else {
        SDL_RenderSetClipRect(renderer, nullptr);
    }
}

void GraphicsDevice::Impl::bindBackBuffer() {
    if (!renderer || !backBuffer) return;
    if (SDL_GetRenderTarget(renderer) != drawTarget()) SDL_SetRenderTarget(renderer, drawTarget());
    applyScissor();
}

void GraphicsDevice::Impl::flushClear() {
    if (!clearPending) return;
    clearPending = false;
    if (!renderer || !backBuffer) return;
    bindBackBuffer();
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(clearColour >> 16),
                           static_cast<Uint8>(clearColour >> 8), static_cast<Uint8>(clearColour),
                           static_cast<Uint8>(clearColour >> 24));
    SDL_RenderClear(renderer);
}

SDL_Texture* GraphicsDevice::Impl::textureFor(TextureEntry& entry) {
    if (!renderer || !entry.texture) return nullptr;
    if (entry.texture->sdl) return entry.texture->sdl;
    if (entry.width <= 0 || entry.height <= 0 ||
        entry.pixels.size() !=
            static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height)) {
        return nullptr;
    }
    // An alpha-less format reads the same bytes and ignores their (all 255) alpha.
    const Uint32 format = entry.texture->opaque ? opaqueFormat : Uint32{SDL_PIXELFORMAT_ARGB8888};
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, entry.width, entry.height);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, entry.pixels.data(), entry.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    entry.texture->sdl = texture;
    entry.texture->blendMode = SDL_BLENDMODE_BLEND;
    return texture;
}

GraphicsDevice::GraphicsDevice() : impl_(std::make_unique<Impl>()) {}

GraphicsDevice::~GraphicsDevice() {
    // The drawing objects refer to impl_, which as the last member would be destroyed before them.
    destroyObjects();
}

bool GraphicsDevice::createDevice(SDL_Window* window, int width, int height, bool stencil, int depthBits,
                                  int colourBits, bool windowed, int adapter, int multisample) {
    releaseDevice();
    std::fputs("Initializing D3D device\n", stdout);
    std::fflush(stdout);
    if (!window || width <= 0 || height <= 0) return false;

    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);

    // An accelerated renderer that the launcher already made is what the first attempt would make once
    // it waits for the vertical blank; taking it over saves making a second one, with its shaders and
    // the launcher's textures, on the same window.
    SDL_Renderer* renderer = adoptCanvasRenderer(window);
    bool vsync = false;
    SDL_RendererInfo adopted{};
    const Uint32 needed = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (renderer && SDL_GetRendererInfo(renderer, &adopted) == 0 && (adopted.flags & needed) == needed) {
        vsync = SDL_RenderSetVSync(renderer, 1) == 0;
    } else {
        if (renderer) {
            rendererDestroyed(renderer);
            SDL_DestroyRenderer(renderer);
        }
        surrenderCanvasRenderers(window);
        const Uint32 attempts[] = {
            SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE,
            SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE,
            SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE};
        renderer = nullptr;
        for (const Uint32 flags : attempts) {
            renderer = SDL_CreateRenderer(window, -1, flags);
            vsync = (flags & SDL_RENDERER_PRESENTVSYNC) != 0;
            if (renderer) break;
        }
        if (!renderer) return false;
    }

    Uint32 opaqueFormat = SDL_PIXELFORMAT_ARGB8888;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
        SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888) {
        opaqueFormat = SDL_PIXELFORMAT_RGB888;
    }
    SDL_Texture* backBuffer =
        SDL_CreateTexture(renderer, opaqueFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!backBuffer) {
        rendererDestroyed(renderer);
        SDL_DestroyRenderer(renderer);
        return false;
    }
    // Full screen stretches the picture; smooth filtering keeps the scaled text legible.
    SDL_SetTextureScaleMode(backBuffer, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(backBuffer, SDL_BLENDMODE_NONE);

    Impl& d = *impl_;
    d.window = window;
    d.renderer = renderer;
    d.backBuffer = backBuffer;
    d.opaqueFormat = opaqueFormat;
    d.width = width;
    d.height = height;
    d.windowed = windowed;
    d.vsync = vsync;
    d.direct = false;
    d.alphaBlend = false;
    d.scissorOn = false;
    d.resetPending = false;
    d.deviceResetPending = false;
    d.clearPending = false;
    // An adopted renderer keeps its serial, so the launcher's textures on it stay its own to destroy.
    if (rendererSerial(renderer) == 0) rendererCreated(renderer);
    d.bindBackBuffer();
    return true;
}

void GraphicsDevice::setPresentWait(bool on) {
    if (impl_->renderer && impl_->vsync) SDL_RenderSetVSync(impl_->renderer, on ? 1 : 0);
}

std::unique_ptr<SpriteBatch> GraphicsDevice::makeSpriteBatch() {
    return std::make_unique<RendererSpriteBatch>(*impl_);
}

std::unique_ptr<Font> GraphicsDevice::makeFont(int lineHeight) {
    return TrueTypeFont::create(*impl_, lineHeight);
}

std::unique_ptr<DashLine> GraphicsDevice::makeDashLine() {
    return std::make_unique<RendererDashLine>(*impl_);
}

bool GraphicsDevice::clearFrame(std::uint32_t colour) {
    Impl& d = *impl_;
    if (!d.renderer) return false;
    // Direct drawing keeps the picture the same only while every pixel stays opaque, which an opaque
    // clear guarantees: blending and the unblended copy of opaque images both keep alpha at 255.
    int outputWidth = 0, outputHeight = 0, windowWidth = 0, windowHeight = 0;
    SDL_GetRendererOutputSize(d.renderer, &outputWidth, &outputHeight);
    if (d.window) SDL_GetWindowSizeInPixels(d.window, &windowWidth, &windowHeight);
    d.direct = d.windowed && (colour >> 24) == 0xFF && outputWidth == d.width && outputHeight == d.height &&
               windowWidth == d.width && windowHeight == d.height;
    d.bindBackBuffer();
    // Carried out by the first draw, or found unnecessary by it (DeviceImpl.h). SDL_RenderClear cannot
    // fail on a renderer that exists, so there is nothing to report here.
    d.clearPending = true;
    d.clearColour = colour;
    return true;
}

bool GraphicsDevice::beginScene() {
    if (!impl_->renderer) return false;
    impl_->bindBackBuffer();
    return true;
}

void GraphicsDevice::endScene() {}

bool GraphicsDevice::presentFrame() {
    Impl& d = *impl_;
    if (!d.renderer) return false;
    d.flushClear();
    SDL_SetRenderTarget(d.renderer, nullptr);
    SDL_RenderSetClipRect(d.renderer, nullptr);
    if (d.direct) {
        SDL_RenderPresent(d.renderer);
        d.bindBackBuffer();
        return true;
    }
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(d.renderer, &outputWidth, &outputHeight);
    const Letterbox box(outputWidth, outputHeight, d.width, d.height);
    // The back buffer is copied without blending, so where it covers the whole output (a window, or a
    // display of the document's shape) the black of the bars would be overwritten everywhere.
    if (!box.fillsOutput()) {
        SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
        SDL_RenderClear(d.renderer);
    }
    if (!box.empty()) {
        const SDL_Rect target{box.x(), box.y(), box.width(), box.height()};
        SDL_RenderCopy(d.renderer, d.backBuffer, nullptr, &target);
    }
    SDL_RenderPresent(d.renderer);
    d.bindBackBuffer();
    return true;
}

DeviceState GraphicsDevice::testCooperativeLevel() {
    return impl_->resetPending ? DeviceState::NotReset : DeviceState::Ready;
}

bool GraphicsDevice::reset(bool windowed) {
    Impl& d = *impl_;
    if (!d.renderer) return false;
    if (windowed != d.windowed) {
        if (windowed) {
            setWindowFullScreen(d.window, false);
            SDL_SetWindowResizable(d.window, SDL_FALSE);
            SDL_SetWindowSize(d.window, d.width, d.height);
            // The window had the launcher's place; centred, the whole page stays on the display.
            SDL_SetWindowPosition(d.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        } else {
            setWindowFullScreen(d.window, true);
        }
        d.windowed = windowed;
        d.direct = false;
    }
    if (d.resetPending) {
        // A device reset may have taken the back buffer with it; a fresh one costs little.
        if (d.deviceResetPending) {
            SDL_Texture* fresh =
                SDL_CreateTexture(d.renderer, d.opaqueFormat, SDL_TEXTUREACCESS_TARGET, d.width, d.height);
            if (!fresh) return false;
            SDL_SetTextureScaleMode(fresh, SDL_ScaleModeLinear);
            SDL_SetTextureBlendMode(fresh, SDL_BLENDMODE_NONE);
            SDL_DestroyTexture(d.backBuffer);
            d.backBuffer = fresh;
            dropCachedTextures();
            rendererCreated(d.renderer);
        }
        d.resetPending = false;
        d.deviceResetPending = false;
    }
    d.bindBackBuffer();
    return true;
}

void GraphicsDevice::notifyRenderReset(bool deviceReset) {
    if (!impl_->renderer) return;
    impl_->resetPending = true;
    impl_->deviceResetPending = impl_->deviceResetPending || deviceReset;
}

void GraphicsDevice::releaseDevice() {
    Impl& d = *impl_;
    if (!d.renderer) return;
    // Everything holding renderer textures lets go of them while the renderer still exists.
    onDeviceLost();
    dropCachedTextures();
    rendererDestroyed(d.renderer);
    SDL_DestroyRenderer(d.renderer);
    d.clearPending = false;
    d.renderer = nullptr;
    d.backBuffer = nullptr;
    d.window = nullptr;
    d.resetPending = false;
    d.deviceResetPending = false;
}

bool GraphicsDevice::hasDevice() const {
    return impl_->renderer != nullptr;
}

DrawState& GraphicsDevice::drawState() const {
    return *impl_;
}

void GraphicsDevice::applyScissor() {
    impl_->applyScissor();
}

void GraphicsDevice::fillRect(PixelRect rect, std::uint32_t colour) {
    Impl& d = *impl_;
    if (!d.renderer) return;
    d.flushClear();
    const SDL_Rect box{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(d.renderer, static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8),
                           static_cast<Uint8>(colour), static_cast<Uint8>(colour >> 24));
    SDL_RenderFillRect(d.renderer, &box);
    SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_NONE);
}

bool GraphicsDevice::pointerArea(int& width, int& height) const {
    const Impl& d = *impl_;
    if (!d.renderer || !d.window) return false;
    // The window's own pixel size, not the renderer's: a software renderer learns of a resize only when
    // it next draws, while pointer positions must map correctly at once.
    SDL_GetWindowSizeInPixels(d.window, &width, &height);
    return true;
}

bool GraphicsDevice::readBackBuffer(std::uint32_t* argb) {
    Impl& d = *impl_;
    d.bindBackBuffer();
    d.flushClear();
    return SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, argb, d.width * 4) == 0;
}

bool GraphicsDevice::saveBackBuffer(const std::string& path) {
    std::vector<std::uint32_t> argb;
    int w = 0;
    int h = 0;
    if (!readPixels(argb, w, h)) return false;
    // The back buffer's alpha is whatever blending left in it; a screenshot is opaque, as seen.
    for (std::uint32_t& pixel : argb) pixel |= 0xFF000000u;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

GraphicsDevice& graphics() {
    static GraphicsDevice device;
    return device;
}

}  // namespace quintora
