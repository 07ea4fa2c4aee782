// The launcher's looks: a light dialog face, the splash in a sunken frame, flat check boxes and a default
// button with a heavier frame; the loading screen's progress bar.
#include "app/LauncherView.h"

namespace quintora {

namespace {

// Colours are 0xAARRGGBB, here all fully opaque.
constexpr std::uint32_t kFace = 0xFFD8D4CCu;
constexpr std::uint32_t kShadow = 0xFF808080u;
constexpr std::uint32_t kText = 0xFF000000u;
constexpr std::uint32_t kBoxFill = 0xFFFFFFFFu;
constexpr std::uint32_t kBar = 0xFF2850B8u;
constexpr std::uint32_t kPressedFace = 0xFFC0BCB4u;

}  // namespace

LauncherView::LauncherView(const Window& window, ArgbImage splash)
    : window_(window), canvas_(window.handle()), splash_(splash.pixels, splash.width, splash.height) {}

void LauncherView::drawSplashInDialog() {
    LauncherRect picture = LauncherDialog::pictureRect();
    canvas_.drawRect(picture.x, picture.y, picture.w, picture.h, kShadow);
    // Centred at its own size, as the picture control shows a bitmap.
    int x = picture.x + (picture.w - splash_.width()) / 2;
    // A splash smaller than the picture area gets even margins: one 300 wide in the 327 wide area
    // starts at x 13. A larger one gets a negative offset and reaches past the frame on both
    // sides.
    int y = picture.y + (picture.h - splash_.height()) / 2;
    canvas_.drawImage(splash_, x, y, splash_.width(), splash_.height());
}

void LauncherView::drawCheckBox(const LauncherDialog& dialog, LauncherDialog::Control control,
                                const char* label, bool checked) {
    LauncherRect r = LauncherDialog::rectOf(control);
    const int box = 13;
    // The box is centred on the height of the control: a 24 high row puts it 5 pixels down. The
    // clickable area is the whole rectangle from rectOf(), not just the box.
    int boxY = r.y + (r.h - box) / 2;
    canvas_.fillRect(r.x, boxY, box, box, dialog.pressed(control) ? kPressedFace : kBoxFill);
    canvas_.drawRect(r.x, boxY, box, box, kShadow);
    // The mark is a filled 7 x 7 square, 3 pixels in from each edge of the box.
    if (checked) canvas_.fillRect(r.x + 3, boxY + 3, box - 6, box - 6, kText);
    int textW = 0, textH = 0;
    canvas_.measureText(label, textW, textH);
    int textX = r.x + box + 5, textY = r.y + (r.h - textH) / 2;
    canvas_.drawText(label, textX, textY, kText);
    // The focus frame goes around the measured label, not the box, with 2 pixels to spare at the
    // sides and 1 above and below.
    if (dialog.focus() == control) canvas_.drawFocusRect(textX - 2, textY - 1, textW + 4, textH + 2, kText);
}

void LauncherView::drawLauncher(const LauncherDialog& dialog) {
    if (!canvas_.ready()) return;
    // Everything is repainted from the back to the front on each call, so no trace of an earlier
    // state remains; present() comes last to show the finished picture.
    canvas_.clear(kFace);
    drawSplashInDialog();
    drawCheckBox(dialog, LauncherDialog::Control::Fullscreen, "Fullscreen", dialog.fullscreenChecked());
    drawCheckBox(dialog, LauncherDialog::Control::Sound, "Sound", dialog.soundChecked());

    LauncherRect b = LauncherDialog::rectOf(LauncherDialog::Control::Start);
    bool pressed = dialog.pressed(LauncherDialog::Control::Start);
    canvas_.fillRect(b.x, b.y, b.w, b.h, pressed ? kPressedFace : kFace);
    // The default button wears a second frame.
    canvas_.drawRect(b.x, b.y, b.w, b.h, kText);
    canvas_.drawRect(b.x + 1, b.y + 1, b.w - 2, b.h - 2, kShadow);
    int textW = 0, textH = 0;
    canvas_.measureText("Quintora!", textW, textH);
    // The label moves one pixel right and down while the button is held, so that it looks pushed
    // in.
    int textX = b.x + (b.w - textW) / 2 + (pressed ? 1 : 0),
        textY = b.y + (b.h - textH) / 2 + (pressed ? 1 : 0);
    canvas_.drawText("Quintora!", textX, textY, kText);
    if (dialog.focus() == LauncherDialog::Control::Start) {
        canvas_.drawFocusRect(b.x + 4, b.y + 4, b.w - 8, b.h - 8, kText);
    }
    canvas_.present();
}

// A one-way switch: drawLoading() reads the flag, and nothing in this class sets it back.
void LauncherView::useFullScreenLayout() {
    fullScreenLayout_ = true;
}

void LauncherView::drawLoading(int progress) {
    if (!canvas_.ready()) return;
    LauncherRect bar = LauncherDialog::progressRect();
    if (fullScreenLayout_) {
        int w = 0, h = 0;
        // Without a size there is nothing to lay out, so this drawing is skipped before anything
        // is cleared.
        if (!window_.drawableSize(w, h)) return;
        canvas_.clear(0xFF000000u);
        canvas_.drawImage(splash_, w / 4, h / 4, w / 2, h / 2);
        // Centred across the window: at 1024 x 768 the bar starts at x 384, is 256 wide and lies
        // at y 484, 100 pixels below the middle.
        bar = LauncherRect{w / 2 - (w / 4) / 2, h / 2 + 100, w / 4, 10};
    } else {
        canvas_.clear(kFace);
        drawSplashInDialog();
    }
    canvas_.fillRect(bar.x, bar.y, bar.w, bar.h, kBoxFill);
    canvas_.drawRect(bar.x, bar.y, bar.w, bar.h, kShadow);
    // The fill covers only the inside of the frame, hence the 2 pixels less. The product is taken
    // in 64 bits so that a wide bar cannot overflow it. In the 313 wide dialog bar, progress 65535
    // fills all 311 inner pixels and 32767 fills 155.
    int filled = static_cast<int>(static_cast<long long>(bar.w - 2) * progress / 65535);
    canvas_.fillRect(bar.x + 1, bar.y + 1, filled, bar.h - 2, kBar);
    canvas_.present();
}

}  // namespace quintora
