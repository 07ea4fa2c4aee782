// Draws the launcher and, after it is confirmed, the loading screen (splash and progress bar) into the
// one window through a Canvas, before the graphics device exists and while it loads.
#pragma once

#include "app/LauncherDialog.h"
#include "gfx/Canvas.h"
#include "platform/Window.h"

namespace quintora {

class LauncherView {
  public:
    // `window` must stay open while the view draws; the splash pixels are copied.
    LauncherView(const Window& window, ArgbImage splash);

    void drawLauncher(const LauncherDialog& dialog);

    // From now on the loading screen fills the window as the full-screen run does: the splash over the
    // middle half of the window, the bar below its centre, on black.
    void useFullScreenLayout();

    // The loading screen with the bar at `progress` of 0-65535.
    void drawLoading(int progress);

    // The window's pixels as last presented (tests).
    bool readPixels(std::vector<std::uint32_t>& argb, int& width, int& height) {
        return canvas_.readPixels(argb, width, height);
    }

  private:
    void drawCheckBox(const LauncherDialog& dialog, LauncherDialog::Control control, const char* label,
                      bool checked);
    void drawSplashInDialog();

    const Window& window_;
    Canvas canvas_;
    CanvasImage splash_;
    bool fullScreenLayout_ = false;
};

}  // namespace quintora
