// The magazine's pictures. The page grid: 64-unit margins, a header band whose rule lies at y 104, a
// footer rule at y 680 with the buttons below it, and the content between. Pages name their section at the
// top left and carry the issue line at the top right and the page number at the bottom right.
#include "MagazineArt.h"

#include <string>
#include <vector>

#include "GalleryArt.h"
#include "Motifs.h"
#include "Palette.h"
#include "Picture.h"

namespace artgen {

namespace {

using namespace palette;

// Paints the fixed pictures of the magazine and saves them as PNG files. The section pages start
// from page, which lays down the background, heading, rules and hint, and then add their own
// panels; buttons, list entries, marks and focus rings are separate pictures with their own sizes.
// Later drawing lies over earlier, so grounds come before text. writeMagazineArt paints the whole
// list in memory before it saves the first file, and takes the track names and paintings from the
// gallery functions.
void rule(Picture& p, int x, int y, int w) {
    p.roundedBox(x, y, w, 1, 0, kRule);
}

void rightText(Picture& p, const std::string& face, const std::string& text, int size, int right, int y,
               std::uint32_t colour) {
    // Text is placed by its left edge, so the width is measured first. Face and size must be the
    // same in both calls, or the right edge would shift.
    p.text(face, text, size, right - textWidth(face, text, size), y, colour);
}

Picture cover(const Faces& f) {
    Picture p(1024, 768);
    p.verticalGradient(kNightTop, kNightBottom);
    stars(p, 600, 11);
    // The rings have radii from 100 to 240 around y 200, so the largest pass the top of the page
    // and are cut off there.
    for (int i = 0; i < 8; ++i) p.ring(512, 200, 100.0f + i * 20, 101.5f + i * 20, 0x1CFFB060u);
    emblem(p, 512, 200, 84, kAmber);
    p.text(f.bold, "QUINTORA", 96, 512, 318, kCream, true);
    p.text(f.regular, "Issue One  \xC2\xB7  an interactive magazine", 24, 512, 440, kLavender, true);
    p.text(
        f.regular,
        "Inside: a tour of the player  \xC2\xB7  how this issue was made  \xC2\xB7  five pictures  \xC2\xB7"
        "  four pieces of music",
        16, 512, 490, kLavender, true);
    rule(p, 64, 560, 896);
    p.text(f.regular, "\xE2\x86\x90 \xE2\x86\x92  choose    Enter  open    Esc  leave    or point and click",
           16, 512, 704, kLavender, true);
    return p;
}

// `hintCentre` is the x the footer hint is centred on. The middle of the page, 512, is the
// default; creditsPage moves it left to 440.
Picture page(const Faces& f, const std::string& title, const std::string& hint, int number,
             int hintCentre = 512) {
    Picture p(1024, 768);
    p.verticalGradient(kNightTop, kNightBottom);
    stars(p, 140, 23);
    p.text(f.bold, title, 44, 64, 38, kAmber);
    // The issue line ends at 934 and the number at 960, so the number has 26 pixels to itself. A
    // wider number grows to the left, towards the word PAGE.
    rightText(p, f.regular, "QUINTORA  \xC2\xB7  ISSUE ONE  \xC2\xB7  PAGE", 15, 934, 62, kLavender);
    rightText(p, f.bold, std::to_string(number), 24, 960, 56, kAmber);
    rule(p, 64, 104, 896);
    rule(p, 64, 680, 896);
    p.text(f.regular, hint, 15, hintCentre, 712, kLavender, true);
    return p;
}

// A panel behind the content, with its own thin border.
void panel(Picture& p, int x, int y, int w, int h) {
    // A filled amber box is laid down first and the panel over it, one pixel smaller on each side,
    // which leaves a one-pixel border. The inner radius is smaller by the same pixel, so the
    // corners stay concentric. kPanel is translucent, so some amber and the stars still show
    // through.
    p.roundedBox(x, y, w, h, 14, 0x50FFC870u);
    p.roundedBox(x + 1, y + 1, w - 2, h - 2, 13, kPanel);
}

Picture articlesPage(const Faces& f) {
    Picture p = page(f, "Articles",
                     "\xE2\x86\x91 \xE2\x86\x93 wheel  scroll    PgUp PgDn  a page    \xE2\x86\x90 "
                     "\xE2\x86\x92  article    "
                     "Esc  back",
                     2);
    p.text(f.bold, "IN THIS ISSUE", 14, 64, 136, kLavender);
    // The column to the left of the panel holds just its heading; the entries are pictures of
    // their own, made by contentsEntry.
    panel(p, 320, 128, 640, 536);
    return p;
}

Picture galleryPage(const Faces& f) {
    Picture p = page(f, "Gallery", "\xE2\x86\x90 \xE2\x86\x92  turn    Enter  slideshow    Esc  back", 3);
    // The frame around the clip window of the pictures (192, 136, 640 x 400).
    p.roundedBox(184, 128, 656, 416, 10, 0x50FFC870u);
    // The amber box leaves a 2-pixel border around this dark one, which in turn leaves 6 pixels
    // around the clip window: 186 + 6 = 192 and 130 + 6 = 136.
    p.roundedBox(186, 130, 652, 412, 8, 0xFF05081Au);
    return p;
}

Picture musicPage(const Faces& f) {
    Picture p = page(
        f, "Music",
        "\xE2\x86\x91 \xE2\x86\x93  choose    Enter  play    \xE2\x86\x90 \xE2\x86\x92  previous, next    "
        "Esc  back",
        4);
    p.text(f.bold, "TRACKS", 14, 64, 136, kLavender);
    p.text(f.bold, "NOW PLAYING", 14, 576, 136, kLavender);
    // A trackEntry is 464 wide, so one placed at the left margin of 64 ends at 528, 32 pixels
    // before this panel.
    panel(p, 560, 128, 400, 536);
    return p;
}

Picture creditsPage(const Faces& f) {
    Picture p = page(f, "Credits",
                     "\xE2\x86\x91 \xE2\x86\x93 wheel  scroll    PgUp PgDn  a page    Esc  back", 5, 440);
    panel(p, 184, 128, 656, 536);
    return p;
}

Picture button(const Faces& f, int w, int h, const std::string& label) {
    Picture p(w, h);
    p.roundedBox(0, 0, w, h, 12, kAmber);
    // The fill is inset by 2 pixels, and its radius is smaller by 2 as well, so the amber border
    // keeps an even width around the corners.
    p.roundedBox(2, 2, w - 4, h - 4, 10, kButton);
    // y is the top of the text and not its baseline, so 13 is subtracted from the middle: a button
    // 52 high has its label at y 13, one 48 high at y 11.
    p.text(f.regular, label, 21, w / 2, h / 2 - 13, kCream, true);
    return p;
}

// A ring of soft amber light that stands around a button of w x h with `margin` units on each side.
Picture focusRing(int w, int h, int margin) {
    // The picture is larger than the button by the margin on both sides: 160 x 52 with a margin of
    // 8 gives 176 x 68. To line up, it has to be placed `margin` units up and left of the button.
    Picture p(w + 2 * margin, h + 2 * margin);
    for (int i = 0; i < margin; ++i) {
        // The layer's alpha rises inwards. With a margin of 8 it goes from 20 + 150 / 8 = 38, in
        // whole numbers, to 20 + 150 = 170, and is then shifted into the top byte.
        const std::uint32_t alpha = std::uint32_t(20 + 150 * (i + 1) / margin) << 24;
        p.roundedBox(i, i, p.width - 2 * i, p.height - 2 * i, 12 + margin - i, alpha | 0x00FFC870u);
        p.roundedBox(i + 1, i + 1, p.width - 2 * i - 2, p.height - 2 * i - 2, 12 + margin - i - 1, 0);
    }
    // What the loop left inside is cleared, so the button shows through.
    for (int y = margin; y < margin + h; ++y) {
        // The zero is written straight into the pixel because blend leaves a pixel as it is when
        // the colour has no alpha.
        for (int x = margin; x < margin + w; ++x) p.pixels[std::size_t(y) * p.width + x] = 0;
    }
    return p;
}

enum class Icon { Previous, Pause, Play, Next, Up, Down, Left, Right };

Picture roundButton(int size, Icon icon) {
    Picture p(size, size);
    const float c = size / 2.0f, r = size / 2.0f;
    // Half a pixel less than the full radius keeps the softened edge inside the picture. The
    // second disc is 2 pixels smaller and leaves an amber rim.
    p.disc(c, c, r - 0.5f, kAmber);
    p.disc(c, c, r - 2.5f, kButton);
    const float u = size / 64.0f;  // icons are drawn for a 64-unit button
    // Shapes are given relative to the centre. One formula serves x and y because the button is
    // square. At size 56, u is 0.875 and c is 28, so -14 becomes 28 - 12.25 = 15.75. The list is
    // taken by value and scaled in that copy.
    auto at = [&](std::vector<float> xy) {
        for (float& v : xy) v = c + v * u;
        return xy;
    };
    switch (icon) {
        case Icon::Previous:
            p.polygon(at({-14, -12, -10, -12, -10, 12, -14, 12}), kCream);
            p.polygon(at({12, -12, 12, 12, -8, 0}), kCream);
            break;
        case Icon::Next:
            p.polygon(at({14, -12, 10, -12, 10, 12, 14, 12}), kCream);
            p.polygon(at({-12, -12, -12, 12, 8, 0}), kCream);
            break;
        case Icon::Pause:
            p.polygon(at({-10, -12, -3, -12, -3, 12, -10, 12}), kCream);
            p.polygon(at({3, -12, 10, -12, 10, 12, 3, 12}), kCream);
            break;
        case Icon::Play:
            // The tip reaches further from the centre than the flat side, so the triangle's centre
            // of mass, at x -2/3, lies close to the middle of the button.
            p.polygon(at({-8, -13, -8, 13, 14, 0}), kCream);
            break;
        case Icon::Up:
            p.polygon(at({0, -12, 13, 8, -13, 8}), kCream);
            break;
        case Icon::Down:
            p.polygon(at({0, 12, 13, -8, -13, -8}), kCream);
            break;
        case Icon::Left:
            p.polygon(at({-12, 0, 8, -13, 8, 13}), kCream);
            break;
        case Icon::Right:
            p.polygon(at({12, 0, -8, -13, -8, 13}), kCream);
            break;
    }
    return p;
}

// An entry of the articles' table of contents: the number in amber, the title in cream.
Picture contentsEntry(const Faces& f, const std::string& number, const std::string& title,
                      const std::string& line) {
    Picture p(240, 64);
    // The ground has an alpha of 0x40, so what the entry is laid on remains visible.
    p.roundedBox(0, 0, 240, 64, 10, 0x401E2656u);
    p.text(f.bold, number, 24, 14, 16, kAmber);
    p.text(f.bold, title, 19, 58, 11, kCream);
    p.text(f.regular, line, 14, 58, 36, kLavender);
    return p;
}

Picture trackEntry(const Faces& f, int number, const std::string& title, const std::string& kind) {
    Picture p(464, 64);
    p.roundedBox(0, 0, 464, 64, 10, 0x401E2656u);
    p.text(f.bold, std::to_string(number), 24, 18, 16, kAmber);
    p.text(f.bold, title, 21, 56, 9, kCream);
    p.text(f.regular, kind, 14, 56, 37, kLavender);
    return p;
}

// The mark that stands at the left edge of the chosen entry of a list.
Picture mark(int h) {
    Picture p(6, h);
    // A radius of half the width rounds the ends completely.
    p.roundedBox(0, 0, 6, h, 3, kAmber);
    return p;
}

Picture dialog(const Faces& f) {
    Picture p(520, 240);
    p.roundedBox(0, 0, 520, 240, 18, kAmber);
    p.roundedBox(2, 2, 516, 236, 16, 0xFF141A3Cu);
    emblem(p, 64, 70, 26, kAmber);
    p.text(f.bold, "Leave Quintora?", 32, 112, 40, kCream);
    p.text(f.regular, "The music stops and the magazine closes.", 18, 112, 88, kLavender);
    // The space between the message and this hint stays bare; the Stay and Quit buttons are saved
    // as separate pictures.
    p.text(f.regular, "\xE2\x86\x90 \xE2\x86\x92  choose    Enter  confirm    Esc  stay", 14, 260, 210,
           kLavender, true);
    return p;
}

Picture solid(int w, int h, std::uint32_t argb) {
    return Picture(w, h, argb);
}

}  // namespace

bool writeMagazineArt(const std::string& folder, const Faces& f) {
    struct Named {
        std::string file;
        Picture picture;
    };
    // Names are relative to `folder`. Nothing here creates the ui, music and gallery folders below
    // it, so they must exist before the saving starts.
    std::vector<Named> all;
    all.push_back({"cover.png", cover(f)});
    all.push_back({"page_articles.png", articlesPage(f)});
    all.push_back({"page_gallery.png", galleryPage(f)});
    all.push_back({"page_music.png", musicPage(f)});
    all.push_back({"page_credits.png", creditsPage(f)});
    const char* menu[][2] = {{"menu_articles.png", "Articles"},
                             {"menu_gallery.png", "Gallery"},
                             {"menu_music.png", "Music"},
                             {"menu_credits.png", "Credits"},
                             {"menu_quit.png", "Quit"}};
    for (auto& m : menu) all.push_back({std::string("ui/") + m[0], button(f, 160, 52, m[1])});
    // Width and height must equal those of the menu buttons above, or the ring would not fit
    // around them; the same holds for the dialog's ring and its 200 x 52 buttons.
    all.push_back({"ui/focus_menu.png", focusRing(160, 52, 8)});
    all.push_back({"ui/back.png", button(f, 160, 48, "Back")});
    all.push_back({"ui/slideshow.png", button(f, 160, 48, "Slideshow")});
    all.push_back({"ui/stop.png", button(f, 160, 48, "Stop")});
    all.push_back({"ui/colophon.png", button(f, 160, 48, "Colophon")});
    all.push_back({"ui/stay.png", button(f, 200, 52, "Stay")});
    all.push_back({"ui/leave.png", button(f, 200, 52, "Quit")});
    all.push_back({"ui/focus_dialog.png", focusRing(200, 52, 8)});
    all.push_back({"ui/dialog.png", dialog(f)});
    all.push_back({"ui/black.png", solid(16, 16, 0xFF000000u)});
    all.push_back({"ui/scroll_track.png", solid(4, 440, 0x40B8AEDCu)});
    all.push_back({"ui/scroll_thumb.png", mark(60)});
    all.push_back({"ui/progress.png", solid(640, 4, kAmber)});
    all.push_back({"ui/mark.png", mark(64)});
    const std::pair<const char*, Icon> round[] = {
        {"ui/previous.png", Icon::Previous}, {"ui/pause.png", Icon::Pause}, {"ui/play.png", Icon::Play},
        {"ui/next.png", Icon::Next},         {"ui/up.png", Icon::Up},       {"ui/down.png", Icon::Down},
        {"ui/left.png", Icon::Left},         {"ui/right.png", Icon::Right}};
    for (auto& [file, icon] : round) all.push_back({file, roundButton(56, icon)});
    all.push_back({"ui/toc_welcome.png", contentsEntry(f, "01", "Welcome", "what this issue holds")});
    all.push_back({"ui/toc_tour.png", contentsEntry(f, "02", "A tour", "what the player can do")});
    all.push_back({"ui/toc_making.png", contentsEntry(f, "03", "Making of", "how this issue was made")});
    for (int i = 0; i < 4; ++i) {
        const Track& t = demoTracks()[i];
        // The track's id is the stem of both file names, so a changed id renames its pictures. The
        // number shown counts from 1.
        all.push_back({std::string("music/") + t.id + "_entry.png", trackEntry(f, i + 1, t.title, t.kind)});
        all.push_back({std::string("music/") + t.id + "_sleeve.png", sleeve(f, i)});
    }
    for (int i = 0; i < kGalleryPictures; ++i) {
        all.push_back({"gallery/picture" + std::to_string(i + 1) + ".png", galleryPicture(i)});
    }
    bool ok = true;
    // Once a save has failed, `ok &&` skips the remaining ones; files already written stay. The
    // result covers saving and not the drawing of text.
    for (const Named& n : all) ok = ok && savePng(n.picture, folder + "/" + n.file);
    return ok;
}

}  // namespace artgen
