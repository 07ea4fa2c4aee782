// The demo magazine read from cover to quit by the real player, headless, with scripted keys and mouse:
// every menu entry opened with the keyboard and with the mouse, an article scrolled to both of its ends,
// the gallery turned by hand and by its slideshow, the tracks switched, the quit question declined and then
// accepted. At each stage the player writes its frame as a screenshot, and the test compares sampled pixels
// with the committed pictures the frame is made of.
#include <string>
#include <vector>

#include "PlayerRun.h"
#include "testing/TestImage.h"

namespace {

using quintora::test::loadImage;
using quintora::test::PlayerRun;
using quintora::test::TestImage;

const std::string kData = std::string(QUINTORA_SOURCE_DIR) + "/data/";

// Every stage of the tour; each screenshot line names the file the next drawn frame goes to. A click
// comes a frame after the pointer arrives, so that the item under it is the hovered one, and Enter a
// frame after the menu's choice moved, so that the newly chosen entry is among the drawn items.
const char* const kTour = R"(
wait 100
key Enter
wait 3000
move 1000 10
wait 300
screenshot cover.png
wait 50

# The keyboard opens Articles (the first entry), switches to the tour and scrolls it to both ends.
key Enter
wait 700
screenshot articles-keys.png
wait 50
key Right
wait 700
screenshot tour-top.png
wait 50
key Down
wait 300
screenshot tour-down.png
wait 50
key PageDown
key PageDown
key PageDown
wait 300
screenshot tour-end.png
wait 50
key PageDown
wheel -120
wheel -120
wait 300
screenshot tour-past-end.png
wait 50
wheel 120
wheel 120
key PageUp
key PageUp
key PageUp
key Up
wait 300
screenshot tour-back-at-top.png
wait 50
key Escape
wait 700

# The gallery with the keyboard, turned by a key, by its round button and by its slideshow (Enter starts
# it; a picture every three seconds); Back by the mouse.
key Right
wait 100
key Enter
wait 700
screenshot gallery-1.png
wait 50
key Right
wait 700
screenshot gallery-2.png
wait 50
move 884 336
wait 100
click 884 336
wait 700
screenshot gallery-3.png
wait 50
key Enter
wait 3300
screenshot gallery-slideshow.png
wait 50
move 144 720
wait 100
click 144 720
wait 700

# Music with the keyboard: Right plays the next track, Down walks the list, Enter plays the one chosen,
# the mouse plays another; the right button goes back.
key Right
wait 100
key Enter
wait 700
screenshot music-keys.png
wait 50
key Right
wait 300
screenshot music-next.png
wait 50
key Down
key Down
key Down
key Enter
wait 300
screenshot music-chosen.png
wait 50
move 296 428
wait 100
click 296 428
wait 300
screenshot music-clicked.png
wait 50
move 300 580
wait 100
click 300 580 right
wait 700

# Credits with the keyboard.
key Right
wait 100
key Enter
wait 700
screenshot credits-keys.png
wait 50
key Escape
wait 700

# Every entry again with the mouse.
move 160 626
wait 100
click 160 626
wait 700
screenshot articles-mouse.png
wait 50
key Escape
wait 700
move 336 626
wait 100
click 336 626
wait 700
screenshot gallery-mouse.png
wait 50
key Escape
wait 700
move 512 626
wait 100
click 512 626
wait 700
screenshot music-mouse.png
wait 50
key Escape
wait 700
move 688 626
wait 100
click 688 626
wait 700
screenshot credits-mouse.png
wait 50
key Escape
wait 700

# Quit with the keyboard: asked, declined with Escape. Then with the mouse: asked and accepted.
move 1000 10
wait 100
key Right
wait 100
key Enter
wait 300
screenshot quit-asked.png
wait 50
key Escape
wait 300
screenshot quit-declined.png
wait 50
move 864 626
wait 100
click 864 626
wait 300
screenshot quit-asked-by-mouse.png
wait 50
move 632 434
wait 100
click 632 434
)";

class DemoTour : public PlayerRun {
  protected:
    // The tour with its screenshots written into this run's own folder (the player runs in the
    // repository, which holds the demo).
    std::string script() const {
        std::string text = kTour;
        const std::string verb = "screenshot ";
        for (std::size_t at = text.find(verb); at != std::string::npos;
             at = text.find(verb, at + verb.size()))
            text.insert(at + verb.size(), config + "/");
        return text;
    }

    TestImage shot(const std::string& name) const { return loadImage(config + "/" + name); }

    static TestImage picture(const std::string& name) { return loadImage(kData + name); }

    // Whether `frame` shows `image` placed at (left, top) on the sampled points of `area` (in image
    // pixels, exclusive right and bottom), every 16th pixel in both directions.
    static ::testing::AssertionResult shows(const TestImage& frame, const TestImage& image, int left, int top,
                                            int x0, int y0, int x1, int y1) {
        if (frame.width != 1024 || frame.height != 768) return ::testing::AssertionFailure() << "no frame";
        if (image.width == 0) return ::testing::AssertionFailure() << "no picture";
        for (int y = y0; y < y1; y += 16) {
            for (int x = x0; x < x1; x += 16) {
                if (frame.at(left + x, top + y) != image.at(x, y)) {
                    return ::testing::AssertionFailure()
                           << "differs at (" << left + x << ", " << top + y << "): " << std::hex
                           << frame.at(left + x, top + y) << " instead of " << image.at(x, y);
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The header band of a page ground (its title and page number), where no item lies.
    static ::testing::AssertionResult showsPage(const TestImage& frame, const std::string& ground) {
        return shows(frame, picture(ground), 0, 0, 16, 16, 976, 104);
    }

    // The text of the article reader, compared between two frames.
    static bool sameText(const TestImage& a, const TestImage& b) {
        for (int y = 204; y < 644; ++y) {
            for (int x = 344; x < 928; ++x) {
                if (a.at(x, y) != b.at(x, y)) return false;
            }
        }
        return true;
    }

    static constexpr std::uint32_t kAmber = 0xFFFFC870u;
};

TEST_F(DemoTour, EveryPageByKeysAndMouseThenQuit) {
    ASSERT_EQ(finish(start(script())), 0) << errors();

    // The cover with its menu slid into place.
    const TestImage cover = shot("cover.png");
    EXPECT_TRUE(shows(cover, picture("cover.png"), 0, 0, 0, 0, 960, 560));
    EXPECT_TRUE(shows(cover, picture("ui/menu_articles.png"), 80, 600, 8, 8, 152, 44));
    EXPECT_TRUE(shows(cover, picture("ui/menu_quit.png"), 784, 600, 8, 8, 152, 44));

    // The articles, and the tour scrolled: a step, to its end, past it (no change), back to its top.
    EXPECT_TRUE(showsPage(shot("articles-keys.png"), "page_articles.png"));
    const TestImage top = shot("tour-top.png"), down = shot("tour-down.png"), end = shot("tour-end.png");
    EXPECT_TRUE(showsPage(top, "page_articles.png"));
    EXPECT_FALSE(sameText(top, down));
    EXPECT_FALSE(sameText(down, end));
    EXPECT_TRUE(sameText(end, shot("tour-past-end.png")));
    EXPECT_TRUE(sameText(top, shot("tour-back-at-top.png")));
    // The position mark stands at the top of its track, then at the bottom.
    EXPECT_EQ(top.at(945, 230), kAmber);
    EXPECT_NE(top.at(945, 610), kAmber);
    EXPECT_EQ(end.at(945, 610), kAmber);
    EXPECT_NE(end.at(945, 230), kAmber);

    // The gallery turned by a key and by the round button; each picture fills the clip frame.
    EXPECT_TRUE(showsPage(shot("gallery-1.png"), "page_gallery.png"));
    EXPECT_TRUE(shows(shot("gallery-1.png"), picture("gallery/picture1.png"), 192, 136, 0, 0, 640, 400));
    EXPECT_TRUE(shows(shot("gallery-2.png"), picture("gallery/picture2.png"), 192, 136, 0, 0, 640, 400));
    EXPECT_TRUE(shows(shot("gallery-3.png"), picture("gallery/picture3.png"), 192, 136, 0, 0, 640, 400));
    const TestImage slideshow = shot("gallery-slideshow.png");
    EXPECT_TRUE(shows(slideshow, picture("gallery/picture4.png"), 192, 136, 0, 0, 640, 400));
    EXPECT_TRUE(shows(slideshow, picture("ui/stop.png"), 800, 696, 8, 8, 152, 40));

    // The now-playing panel follows the track switches.
    EXPECT_TRUE(showsPage(shot("music-keys.png"), "page_music.png"));
    EXPECT_TRUE(
        shows(shot("music-keys.png"), picture("music/harbour_sleeve.png"), 568, 164, 32, 2, 352, 322));
    EXPECT_TRUE(shows(shot("music-next.png"), picture("music/ferry_sleeve.png"), 568, 164, 32, 2, 352, 322));
    EXPECT_TRUE(
        shows(shot("music-chosen.png"), picture("music/lanterns_sleeve.png"), 568, 164, 32, 2, 352, 322));
    EXPECT_TRUE(
        shows(shot("music-clicked.png"), picture("music/orbit_sleeve.png"), 568, 164, 32, 2, 352, 322));

    EXPECT_TRUE(showsPage(shot("credits-keys.png"), "page_credits.png"));
    EXPECT_TRUE(showsPage(shot("articles-mouse.png"), "page_articles.png"));
    EXPECT_TRUE(showsPage(shot("gallery-mouse.png"), "page_gallery.png"));
    EXPECT_TRUE(showsPage(shot("music-mouse.png"), "page_music.png"));
    EXPECT_TRUE(showsPage(shot("credits-mouse.png"), "page_credits.png"));

    // The quit question over the cover, declined (the cover is whole again), asked again and accepted:
    // the run ended with 0 above.
    const TestImage dialog = picture("ui/dialog.png");
    EXPECT_TRUE(shows(shot("quit-asked.png"), dialog, 252, 264, 16, 16, 504, 140));
    EXPECT_TRUE(shows(shot("quit-declined.png"), picture("cover.png"), 0, 0, 0, 0, 960, 560));
    EXPECT_TRUE(shows(shot("quit-asked-by-mouse.png"), dialog, 252, 264, 16, 16, 504, 140));
}

}  // namespace
