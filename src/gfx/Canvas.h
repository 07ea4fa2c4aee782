// Plain drawing in window pixels for the launcher and the loading screen, on the one window of the run,
// both before the graphics device exists and after it.
//
// Before createDevice a Canvas makes a temporary renderer of its own on the window. createDevice takes the
// window over (SDL allows one renderer per window): it adopts that renderer when it is an accelerated one,
// as its first creation attempt would make, and otherwise destroys it and makes its own; from then on
// every Canvas on the window draws through the device's renderer, straight into the window, not into the
// document back buffer. Images and text are re-uploaded to whichever renderer is in use, so the caller
// notices nothing. Coordinates are window drawable pixels, colours 32-bit ARGB. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace quintora {

// A picture for the Canvas, copied from 32-bit ARGB pixels in memory (row after row, pitch = width).
class CanvasImage {
  public:
    CanvasImage(const std::uint32_t* argb, int width, int height);
    ~CanvasImage();
    CanvasImage(const CanvasImage&) = delete;
    CanvasImage& operator=(const CanvasImage&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

  private:
    friend class Canvas;
    std::vector<std::uint32_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    SDL_Texture* texture_ = nullptr;
    SDL_Renderer* owner_ = nullptr;  // the renderer texture_ belongs to, and that renderer's serial
    unsigned ownerSerial_ = 0;
};

class Canvas {
  public:
    // Does not draw yet; the renderer is found or made on first use. `window` must outlive the Canvas.
    explicit Canvas(SDL_Window* window);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // False when no renderer can be made on the window; every drawing call then does nothing.
    bool ready();

    void clear(std::uint32_t argb);
    void fillRect(int x, int y, int width, int height, std::uint32_t argb);
    // A one-pixel outline just inside the rectangle.
    void drawRect(int x, int y, int width, int height, std::uint32_t argb);
    // A one-pixel outline of every other pixel, as keyboard focus is shown on a control.
    void drawFocusRect(int x, int y, int width, int height, std::uint32_t argb);
    // One line of UI text (Liberation Sans, 12 px em) with its top-left corner at (x, y).
    void drawText(std::string_view text, int x, int y, std::uint32_t argb);
    // Size of `text` in the UI font, for laying out controls; 0 x 0 when the face is unavailable.
    void measureText(std::string_view text, int& width, int& height);
    // The image stretched to the rectangle.
    void drawImage(CanvasImage& image, int x, int y, int width, int height);
    void present();

    // The window's drawable pixels as ARGB (tests).
    bool readPixels(std::vector<std::uint32_t>& argb, int& width, int& height);

    // Gives up the temporary renderer (called by createDevice through the graphics library).
    void surrender();
    // Gives the temporary renderer, with everything drawn through it, to the caller (createDevice), which
    // then owns it; null when there is none.
    SDL_Renderer* handOver();
    SDL_Window* window() const { return window_; }

  private:
    SDL_Renderer* renderer();
    void setColor(SDL_Renderer* renderer, std::uint32_t argb);
    // Drops the text textures, destroying them when their renderer still holds them.
    void forgetTexts();

    struct Text {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    SDL_Window* window_;
    SDL_Renderer* own_ = nullptr;
    SDL_Renderer* textOwner_ = nullptr;  // the renderer the text textures belong to, and its serial
    unsigned textOwnerSerial_ = 0;
    std::map<std::string, Text> texts_;
    struct Face;
    Face* face_ = nullptr;  // the UI font, opened on first text
};

}  // namespace quintora
