// The scene fixtures of the desktop drawing tests, built again in the browser so that the page can compare
// the canvas with the same golden images. The pictures fixtures use the 16 x 8 four-colour picture
// "quad.png", which the test page decodes before asking for a fixture; the text fixture makes the pattern
// font and its article itself.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "fontgen/FontImage.h"
#include "gfx/GraphicsDevice.h"
#include "scene/Item.h"
#include "scene/SceneFrame.h"
#include "scene/SceneState.h"
#include "scene/TextItem.h"
#include "web/test/ProvidedImage.h"

namespace quintora {
namespace {

constexpr const char* kQuad = "quad.png";
constexpr const char* kFont = "font.png";
constexpr const char* kArticle = "article.txt";
constexpr const char* kNotes = "notes.txt";

void clearScene() {
    for (Sprite* sprite : sceneState().allSprites) delete sprite;
    sceneState() = SceneState{};
}

Item* root(Item* made) {
    sceneState().rootItems.push_back(made);
    return made;
}

Item* picture(const char* name, float x, float y, float scale = 1, bool zeroCentre = true) {
    auto* made = new Item(kQuad);
    made->name = name;
    made->pos = {x, y, 0};
    made->scale = {scale, scale, 1};
    if (zeroCentre) made->center = {0, 0, 0};
    return made;
}

Item* box(const char* name, float x, float y, float w, float h) {
    auto* made = new Item("");
    made->name = name;
    made->pos = {x, y, 0};
    made->size = {w, h, 0};
    return made;
}

void buildImages() {
    Item* defaultCentre = root(picture("defaultCentre", 40, 20, 1, false));
    root(picture("zeroCentre", 60, 10));
    root(picture("zeroCentreDouble", 10, 40, 2));
    root(picture("defaultCentreDouble", 100, 70, 2, false));
    sceneState().submitTarget = defaultCentre;
}

void buildTree() {
    Item* parent = root(picture("parent", 60, 40, 2, false));
    Item* child = picture("child", 20, 0);
    Item* hidden = picture("hidden", -20, 20);
    parent->addChild(hidden);
    parent->addChild(child);
    child->addChild(picture("grandchild", 0, 10, 0.5f));
    hidden->addChild(picture("underHidden", 0, 0));
    hidden->shown = false;
}

void buildClip() {
    root(picture("unclipped", 100, 60));
    Item* panel = root(box("panel", 10, 10, 60, 40));
    panel->clip = true;
    Item* nested = box("nested", -10, -10, 30, 30);
    nested->clip = true;
    panel->addChild(picture("halfOutside", 40, 20, 4));
    panel->addChild(nested);
    panel->addChild(picture("afterNested", -8, 30, 2));
    nested->addChild(picture("insideNested", 0, 0, 4));
}

void buildOutlineAll() {
    root(picture("logo", 20, 30));
    Item* outlined = root(box("box", 70, 30, 40, 24));
    outlined->color = 0xFFFFC000;
    outlined->addChild(box("kid", 4, 10, 20, 10));
    Item* gone = root(box("gone", 20, 60, 40, 20));
    gone->shown = false;
    sceneState().highlightAll = true;
}

// A text visual in the 12 px font, its long line wrapped at the box's edge.
void buildTextVisual() {
    std::ofstream(kNotes, std::ios::binary)
        << "Quintora\nA line long enough to wrap at the box's edge, twice over.";
    Item* notes = root(new Item(kNotes));
    notes->pos = {4, 4, 0};
    notes->center = {0, 0, 0};
    notes->size = {120, 88, 0};
}

// Three scrolled TextItems in the 16 x 16 pattern font over a four-line article.
void buildText() {
    const fontgen::ArgbImage font = fontgen::makePatternFont(16, 16);
    provideImage(kFont, font.width, font.height, font.pixels.data());
    std::ofstream(kArticle, std::ios::binary) << "ABCD\nEFGH\nIJKL\nMNOP\n";
    struct Placement {
        float y, offsetX, offsetY, height;
    };
    for (const Placement& at :
         {Placement{0, 0, 24, 40}, Placement{50, 12, 0, 32}, Placement{90, 0, -1, 32}}) {
        auto* made = new TextItem(kFont, kArticle);
        made->pos = {0, at.y, 0};
        made->center = {0, 0, 0};
        made->size = {120, at.height, 0};
        made->srcOffset = {at.offsetX, at.offsetY, 0};
        root(made);
    }
}

struct Fixture {
    const char* name;
    void (*build)();
};

constexpr Fixture kFixtures[] = {
    {"scene_images", buildImages},          {"scene_tree", buildTree}, {"scene_clip", buildClip},
    {"scene_outline_all", buildOutlineAll}, {"scene_text", buildText}, {"scene_text_visual", buildTextVisual},
};

}  // namespace
}  // namespace quintora

extern "C" {

// Draws the named fixture as the frame loop draws a frame; 0 when the name is unknown or there is no device.
EMSCRIPTEN_KEEPALIVE int drawFixture(const char* name) {
    using namespace quintora;
    GraphicsDevice& device = graphics();
    if (!device.hasDevice()) {
        if (!device.createDevice(nullptr, 1024, 768, false, 16, 32, true, 0, 1)) return 0;
        device.createObjects();
    }
    for (const Fixture& fixture : kFixtures) {
        if (std::strcmp(fixture.name, name) != 0) continue;
        clearScene();
        fixture.build();
        device.clearFrame(0xFF000000u);
        device.beginScene();
        drawScene();
        device.endScene();
        device.presentFrame();
        clearScene();
        return 1;
    }
    return 0;
}
}

int main() {
    std::puts("scene fixtures ready");
    return 0;
}
