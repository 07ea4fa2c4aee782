// The paintings, each from gradients, discs, rings and polygons.
#include "GalleryArt.h"

#include <cmath>
#include <vector>

#include "Motifs.h"
#include "Palette.h"

namespace artgen {

namespace {

using namespace palette;

// Hills as a polygon across the whole width: a base line y0, waves of `height` and `period`.
void hills(Picture& p, float y0, float height, float period, float phase, std::uint32_t colour) {
    // The outline starts at the bottom left corner, follows the crest from left to right and ends
    // at the bottom right; polygon closes it along the bottom.
    std::vector<float> xy{0, float(p.height)};
    // The end x has to be a sample too, or the ridge would stop short of the right edge: 640 is a
    // multiple of 8, so the last one falls on it.
    for (int x = 0; x <= p.width; x += 8) {
        xy.push_back(float(x));
        // The weights add up to 1, which keeps the crest within `height` of y0: for 270 and 40 it
        // lies between 230 and 310. The phase moves the slower wave alone.
        xy.push_back(y0 -
                     height * (0.6f * std::sin(x / period + phase) + 0.4f * std::sin(x / (period * 0.43f))));
    }
    xy.push_back(float(p.width));
    xy.push_back(float(p.height));
    p.polygon(xy, colour);
}

Picture dusk() {
    Picture p(640, 400);
    p.verticalGradient(0xFF2A1850u, 0xFFFF9050u);
    p.disc(440, 230, 56, 0xFFFFE8A0u);
    p.disc(440, 230, 80, 0x30FFE8A0u);
    // The ranges are painted from far to near after the sun, so that they can cover its lower
    // part.
    hills(p, 270, 40, 70, 0.5f, 0xFF301838u);
    hills(p, 330, 30, 55, 2.0f, 0xFF180C20u);
    return p;
}

Picture rings() {
    Picture p(640, 400);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            float a = std::hypot(x - 210.0f, y - 180.0f), b = std::hypot(x - 440.0f, y - 230.0f);
            // The two sines sum to between -2 and 2, so v stays between 0 and 1 and the colour
            // between the two given.
            float v = 0.5f + 0.25f * (std::sin(a * 0.18f) + std::sin(b * 0.21f));
            p.pixels[std::size_t(y) * p.width + x] = mix(0xFF102060u, 0xFF60E0FFu, v);
        }
    }
    return p;
}

Picture city() {
    Picture p(640, 400);
    p.verticalGradient(0xFF050818u, 0xFF202C58u);
    stars(p, 80, 5);
    p.disc(520, 80, 26, 0xFFFFF4D0u);
    Lcg random{3};
    for (int x = 0; x < 640;) {
        // unit() stays below 1, so widths run from 34 to 79 and heights from 100 to 299. The width
        // is drawn before the height; swapping them would change the whole skyline.
        int w = 34 + int(random.unit() * 46), h = 100 + int(random.unit() * 200);
        // The wall is 4 pixels narrower than its plot, which leaves a gap before the next one. The
        // last building may pass the right edge, where blend drops the excess.
        p.roundedBox(x, 400 - h, w - 4, h, 2, 0xFF101018u);
        for (int wy = 400 - h + 10; wy < 390; wy += 16) {
            for (int wx = x + 6; wx < x + w - 14; wx += 11) {
                // A number is drawn for dark windows as well, so a change to the window spacing
                // also alters the buildings that follow.
                if (random.unit() < 0.45f) p.roundedBox(wx, wy, 6, 8, 1, 0xFFFFD870u);
            }
        }
        x += w;
    }
    return p;
}

Picture aurora() {
    Picture p(640, 400);
    p.verticalGradient(0xFF02101Cu, 0xFF0A2A3Cu);
    stars(p, 160, 17);
    // Curtains of light: vertical strokes whose height and brightness follow slow waves.
    for (int x = 0; x < 640; ++x) {
        const float top = 60 + 40 * std::sin(x / 90.0f) + 20 * std::sin(x / 23.0f);
        const float length = 120 + 50 * std::sin(x / 60.0f + 1.0f);
        const float glow = 0.5f + 0.5f * std::sin(x / 37.0f);
        // int(top) rounds down, so t can begin slightly below 0; blend and pack clamp what comes
        // of it.
        for (int y = int(top); y < int(top + length) && y < 400; ++y) {
            const float t = (y - top) / length;
            const std::uint32_t colour = mix(0xFF60FFB0u, 0xFF8060FFu, t);
            // The strength falls to nothing at the lower end of the stroke and starts between 0.25
            // and 0.70, depending on glow.
            p.blend(x, y, colour, (1 - t) * (0.25f + 0.45f * glow));
        }
    }
    hills(p, 300, 60, 40, 0.0f, 0xFF0C1820u);
    // Snow on the peaks of a nearer range.
    hills(p, 350, 30, 30, 1.3f, 0xFF060C10u);
    return p;
}

Picture harbour() {
    Picture p(640, 400);
    p.verticalGradient(0xFF0A0E2Au, 0xFF24305Cu);
    stars(p, 90, 29);
    p.disc(180, 90, 34, 0xFFFFF4D0u);
    p.roundedBox(0, 250, 640, 150, 0, 0xFF0A1430u);
    // The moon's path on the water, broken into ripples.
    Lcg random{41};
    for (int y = 256; y < 400; y += 5) {
        // The path widens towards the viewer: spread is 13 at y 256 and 83 at y 396. Ripples start
        // up to that far on either side of 180, the moon's x.
        const float spread = 10 + (y - 250) * 0.5f;
        for (int i = 0; i < 3; ++i) {
            const float x = 180 + (random.unit() - 0.5f) * spread * 2;
            p.roundedBox(int(x), y, 8 + int(random.unit() * 18), 2, 1, 0x90FFF4D0u);
        }
    }
    // Lights along the quay and their reflections.
    p.roundedBox(300, 236, 340, 16, 0, 0xFF05081Au);
    for (int x = 320; x < 640; x += 34) {
        p.disc(float(x), 228, 4, kAmber);
        p.disc(float(x), 228, 10, 0x40FFC870u);
        for (int y = 262; y < 330; y += 7) p.roundedBox(x - 3, y, 6, 2, 1, 0x50FFC870u);
    }
    return p;
}

// The coordinates assume a 320 x 320 picture, as sleeve makes it. The case numbers must keep the
// order of demoTracks, or a title would stand under another track's painting.
void sleevePainting(Picture& p, int which) {
    switch (which) {
        case 0:  // Harbour Lights: lamps on dark water
            p.verticalGradient(0xFF101A40u, 0xFF2A1448u);
            for (int i = 0; i < 6; ++i) {
                // The remainder makes the lamps alternate between y 110 and y 130.
                const float x = 40 + i * 48.0f, y = 110 + (i % 2) * 20.0f;
                p.disc(x, y, 9, kAmber);
                p.disc(x, y, 22, 0x30FFC870u);
                for (int k = 0; k < 6; ++k)
                    p.roundedBox(int(x) - 6, int(y) + 60 + k * 14, 12, 3, 1, 0x50FFC870u);
            }
            break;
        case 1:  // Night Ferry: a boat under a big moon
            p.verticalGradient(0xFF06122Au, 0xFF1A3050u);
            p.disc(200, 120, 70, 0xFFF6EEDCu);
            p.roundedBox(0, 220, 320, 100, 0, 0xFF081028u);
            p.polygon({60, 212, 260, 212, 236, 240, 84, 240}, 0xFF02040Cu);
            p.polygon({130, 212, 130, 170, 200, 170, 200, 212}, 0xFF02040Cu);
            p.disc(150, 190, 5, kAmber);
            p.disc(180, 190, 5, kAmber);
            break;
        case 2:  // Paper Lanterns: warm lights on a string
            p.verticalGradient(0xFF2A1448u, 0xFF5A1A40u);
            // Two strings of lanterns, the far one smaller and dimmer, over the roofs of a street.
            for (int row = 0; row < 2; ++row) {
                const float scale = row == 0 ? 0.6f : 1.0f, top = row == 0 ? 60.0f : 120.0f;
                // This replaces the alpha byte of the lantern colour: the far row gets 0xA0 and
                // lets the background through, the near row is opaque. Row 0 comes first, so the
                // near lanterns lie over it.
                const std::uint32_t dim = row == 0 ? 0xA0000000u : 0xFF000000u;
                for (int i = 0; i < 7; ++i) {
                    const float x = 30 + i * 43.0f + row * 12, y = top + 30 * std::sin(i * 0.9f + row);
                    p.disc(x, y + 60 * scale, 26 * scale, 0x30FF8A5Cu);
                    p.roundedBox(int(x - 16 * scale), int(y + 40 * scale), int(32 * scale), int(42 * scale),
                                 int(12 * scale), (((i + row) % 2 ? kCoral : kAmber) & 0x00FFFFFFu) | dim);
                }
            }
            p.polygon({0, 320, 0, 250, 60, 230, 110, 250, 170, 226, 230, 246, 320, 232, 320, 320},
                      0xFF1A0A20u);
            break;
        default:  // Slow Orbit: a planet and its rings
            p.verticalGradient(0xFF050818u, 0xFF182050u);
            stars(p, 60, 37);
            p.disc(160, 160, 70, 0xFF8070D0u);
            p.ring(160, 160, 96, 104, 0xC0FFC870u);
            p.ring(160, 160, 112, 115, 0x80FFC870u);
            break;
    }
}

}  // namespace

// The order decides the numbers in the file names: writeMagazineArt saves picture 0 as
// picture1.png. Values outside 0 to 3 give the harbour.
Picture galleryPicture(int which) {
    switch (which) {
        case 0:
            return dusk();
        case 1:
            return rings();
        case 2:
            return city();
        case 3:
            return aurora();
        default:
            return harbour();
    }
}

const std::array<Track, 4>& demoTracks() {
    // The static array lives until the program ends, so references to its entries can be kept by
    // callers.
    static const std::array<Track, 4> tracks{{
        {"harbour", "Harbour Lights", "tracker module  \xC2\xB7  1:07"},
        {"ferry", "Night Ferry", "tracker module  \xC2\xB7  1:11"},
        {"lanterns", "Paper Lanterns", "tracker module  \xC2\xB7  1:04"},
        {"orbit", "Slow Orbit", "Ogg Vorbis  \xC2\xB7  0:18"},
    }};
    return tracks;
}

Picture sleeve(const Faces& faces, int which) {
    // Painting on a separate picture cuts off shapes at the painting's own edges, where on the
    // sleeve they would run over the frame.
    Picture art(320, 320);
    sleevePainting(art, which);
    Picture p(384, 400);
    // The painting, centred, with a thin amber frame.
    p.roundedBox(30, 0, 324, 324, 4, kAmber);
    // The offsets 32 and 2 set the painting 2 pixels inside the 324-pixel amber box at (30, 0),
    // and that margin is the visible frame.
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 320; ++x)
            p.pixels[std::size_t(y + 2) * p.width + x + 32] = art.pixels[std::size_t(y) * 320 + x];
    }
    // The index is not checked, so `which` must be 0 to 3 here, although sleevePainting accepts
    // other values.
    const Track& t = demoTracks()[which];
    p.text(faces.bold, t.title, 28, 192, 334, kCream, true);
    p.text(faces.regular, t.kind, 16, 192, 372, kLavender, true);
    return p;
}

}  // namespace artgen
