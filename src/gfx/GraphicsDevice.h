// The graphics device: one renderer drawing the 1024 x 768 document space into the main window, with the
// sprite batch, the two fonts and the dashed line that every picture and text of the scene goes through.
//
// Contract for callers (scene, app): all coordinates are document units (back-buffer pixels, x right,
// y down); colours are 32-bit ARGB with alpha in the top byte; everything runs on the main thread only.
// The device exists from createDevice() until releaseDevice(); the batch, fonts and line are created after
// it (createObjects()) and live until the process ends. No SDL type leaks through this header.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;

namespace quintora {

struct DrawState;
struct TextureEntry;

// An integer rectangle in back-buffer pixels; right and bottom are exclusive.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct LinePoint {
    float x = 0;
    float y = 0;
};

// A scale-and-translate transform: document = local * scale + translate, per axis.
struct SpriteTransform {
    float scaleX = 1;
    float scaleY = 1;
    float translateX = 0;
    float translateY = 0;
};

// Draws textured quads and text with alpha blending. Every visual is drawn in a batch of its own
// (begin, setTransform, draw, end), so the scissor rectangle in force applies to it.
class SpriteBatch {
  public:
    virtual ~SpriteBatch() = default;
    // Starts a batch with alpha blending; false when the device cannot draw now (nothing is drawn then).
    virtual bool begin() = 0;
    virtual void setTransform(const SpriteTransform& transform) = 0;
    // Draws the source rectangle `source` (image pixels) of the texture. The texel (u, v) of the source
    // rectangle lands at local point (u - source.left - centerX + positionX, v - source.top - centerY +
    // positionY), which the transform then maps to the document. `color` modulates the texels.
    virtual void draw(const TextureEntry& texture, PixelRect source, float centerX, float centerY,
                      float positionX, float positionY, std::uint32_t color) = 0;
    virtual void end() = 0;
    // Give up and restore the renderer resources the batch holds (around a lost device).
    virtual void onDeviceLost() {}
    virtual void onDeviceReset() {}
};

// Text in a layout rectangle of local units, broken at word boundaries, clipped to the rectangle, drawn
// under the batch's current transform (inside a begun batch). Bytes are shown as UTF-8 when they are valid
// UTF-8, otherwise as Windows-1252.
class Font {
  public:
    virtual ~Font() = default;
    virtual void drawText(std::string_view text, PixelRect layout, std::uint32_t color) = 0;
    // Prepares the glyphs of `text` so that its first draw costs no more than later ones.
    virtual void preloadText(std::string_view text) = 0;
    // Pixel height of a line of this font.
    virtual int lineHeight() const = 0;
    // Give up the rendered text kept between frames; it is rendered again when next drawn.
    virtual void onDeviceLost() {}
    virtual void onDeviceReset() {}
};

// A polyline of width 1.5 px with a 32-bit repeating on/off pattern; each pattern bit spans
// 1 / patternScale px along the line, bit 0 first.
class DashLine {
  public:
    virtual ~DashLine() = default;
    virtual void setWidth(float width) = 0;
    virtual void setPatternScale(float scale) = 0;
    virtual void setPattern(std::uint32_t pattern) = 0;
    virtual void draw(const LinePoint* points, int count, std::uint32_t color) = 0;
    virtual void onDeviceLost() {}
    virtual void onDeviceReset() {}
};

// What a drawn frame's device checks see. SDL reports a reset only after it has happened, so a reported
// reset reads as NotReset (ready to be reset) at once; Lost never occurs on this platform. Where the
// renderer cannot lose its device (software), the state is always Ready.
enum class DeviceState { Ready, Lost, NotReset };

class GraphicsDevice {
  public:
    GraphicsDevice();
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    // Prints "Initializing D3D device\n" and creates the renderer on `window`: accelerated with vsync,
    // else accelerated, else software. True when a device exists afterwards. The back buffer is always
    // width x height document units; in full screen it is scaled to fit the display, aspect kept, bars black.
    // A temporary renderer of a Canvas on the same window is given up first (Canvas.h). Stencil, depth,
    // colour bits, adapter and multisample have no counterpart in SDL_Renderer and are ignored.
    bool createDevice(SDL_Window* window, int width, int height, bool stencil, int depthBits, int colourBits,
                      bool windowed, int adapter, int multisample);
    // With `on`, each present waits for the display's vertical blank where the renderer was created
    // with that wait; without, presenting never waits (the loading screen, which paces itself).
    void setPresentWait(bool on);
    // Creates spriteBatch, textFont (12 px), labelFont (8 px) and dashLine (width 1.5, pattern scale 0.1525,
    // pattern 0x0FFF0FFF). Failures leave the member null; callers check before use.
    void createObjects();
    // Destroys the batch, fonts and line (tests and the very end of shutdown); safe to call twice.
    void releaseObjects();
    bool clearFrame(std::uint32_t colour);
    bool beginScene();
    void endScene();
    // Shows the frame; false when there is no device. Never ends the process on this platform.
    bool presentFrame();
    DeviceState testCooperativeLevel();
    // Switches between desktop full screen and a window with a 1024 x 768 drawable area, and rebuilds
    // what a reported render reset took away. True when the device is usable afterwards.
    bool reset(bool windowed);
    // Called by the platform layer for SDL_RENDER_TARGETS_RESET (false) and SDL_RENDER_DEVICE_RESET
    // (true): the next testCooperativeLevel() reports NotReset, and on a device reset every texture is
    // uploaded again from the pixels the cache keeps.
    void notifyRenderReset(bool deviceReset);
    void onDeviceLost();
    void onDeviceReset();
    void releaseDevice();
    bool hasDevice() const;
    // The back buffer's size in document units (valid once createDevice succeeded).
    int width() const;
    int height() const;

    void setAlphaBlend(bool on);
    void setScissorTest(bool on);
    void setScissorRect(PixelRect rect);
    // Blends a rectangle of `colour` (ARGB) over the frame, inside the scissor rectangle when it is on:
    // the panels the player lays over a magazine (the watch mode's).
    void fillRect(PixelRect rect, std::uint32_t colour);

    // Maps a point of the window's drawable area (pixels) into document units through the same scaling as
    // the picture. False, leaving x and y unchanged, when the drawable area is zero-sized.
    bool windowToDocument(float windowX, float windowY, float& x, float& y) const;

    // Reads the back buffer as ARGB rows of width pixels (tests and golden images).
    bool readPixels(std::vector<std::uint32_t>& argb, int& width, int& height);
    // Writes the back buffer to `path` as a PNG (screenshots); false when it cannot be read or written.
    bool saveBackBuffer(const std::string& path);

    std::unique_ptr<SpriteBatch> spriteBatch;
    std::unique_ptr<DashLine> dashLine;
    std::unique_ptr<Font> textFont;
    std::unique_ptr<Font> labelFont;

    struct Impl;
    Impl* impl() const { return impl_.get(); }

  private:
    // What each back end makes the drawing objects of: its own batch, font (null when the face cannot be
    // opened) and line, all over this device (DeviceObjects.cpp sets them up).
    std::unique_ptr<SpriteBatch> makeSpriteBatch();
    std::unique_ptr<Font> makeFont(int lineHeight);
    std::unique_ptr<DashLine> makeDashLine();
    // Destroys the batch, fonts and line, before the back end's state that they use.
    void destroyObjects();

    // What each back end gives the members that every back end shares (DrawState.cpp).
    DrawState& drawState() const;
    void applyScissor();
    // The size in pixels of the area that pointer positions are given in (the window's drawable area, or
    // the canvas, whose pixels are the document's); false when there is no device.
    bool pointerArea(int& width, int& height) const;
    // Fills width() x height() ARGB words, top row first, from the back buffer.
    bool readBackBuffer(std::uint32_t* argb);

    std::unique_ptr<Impl> impl_;
};

// The process's one device. Exists (without a renderer) from the start of the process.
GraphicsDevice& graphics();

}  // namespace quintora
