// The shared setup of the fuzz targets.
#include "FuzzSupport.h"

#include <SDL.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/PlayerCommands.h"
#include "app/Startup.h"
#include "gfx/GraphicsDevice.h"
#include "scene/Item.h"
#include "scene/SceneFrame.h"
#include "scene/SceneState.h"
#include "script/MacroEngine.h"
#include "script/MacroTable.h"
#include "timers/TimerList.h"

namespace quintora::fuzz {

void startHeadlessPlayer() {
    static bool started = false;
    // Fuzz targets come here for every input through beginInput, so all but the first call must be
    // cheap and leave the device and the folder as they are.
    if (started) return;
    started = true;
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("QUINTORA_OPENER", "/bin/true", 1);
    // mkdtemp replaces the six X in place, so this has to be a string that can be written to.
    // Failure aborts, because relative paths would otherwise land in the caller's folder.
    std::string folder = (std::filesystem::temp_directory_path() / "quintora-fuzz-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr || ::chdir(folder.c_str()) != 0) std::abort();
    std::filesystem::create_directories("data");
    std::ofstream("data/page.txt") << "A page of text, broken into lines.\nAnd a second paragraph.";
    // The environment variables above must already be set, since SDL picks its drivers when it
    // starts up.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) std::abort();
    SDL_Window* window = SDL_CreateWindow("fuzz", 0, 0, 1024, 768, SDL_WINDOW_HIDDEN);
    if (window == nullptr || !graphics().createDevice(window, 1024, 768, true, 16, 32, true, 0, 1))
        std::abort();
    graphics().createObjects();
    registerPlayerCommands();
}

void beginInput() {
    startHeadlessPlayer();
    installCommandEngine();
}

void buildFixedScene() {
    SceneState& scene = sceneState();
    auto* menu = new Item("");
    menu->name = "menu";
    menu->size = {300, 200, 0};
    auto* a = new Item("");
    a->name = "a";
    a->size = {100, 50, 0};
    a->onSubmit = "Hide b;Activate b";
    auto* b = new Item("");
    b->name = "b";
    b->clip = true;
    b->size = {80, 40, 0};
    b->onActivate = "Change a x +1";
    menu->addChild(a);
    menu->addChild(b);
    auto* page = new Item("data/page.txt");
    page->name = "page";
    auto* other = new Item("");
    other->name = "other";
    other->shown = false;
    // a and b hang under menu, so only the three roots are listed here.
    scene.rootItems = {menu, page, other};
    macroTable().define("Twice", "{0} {1};{0} {1}");
    // Nested on purpose: "Both a b" becomes Twice Change a;Twice Hide b, and then Change a;Change
    // a;Hide b;Hide b.
    macroTable().define("Both", "Twice Change {0};Twice Hide {1}");
}

void settleAndClear() {
    for (int frame = 0; frame < 3; ++frame) timerList().advance(0.034);
    graphics().clearFrame(0xFF000000);
    if (graphics().beginScene()) {
        drawScene();
        graphics().endScene();
    }
    // Timers go first, then the sprites, and the scene is replaced only after the loop over its
    // own list is done.
    timerList().discardAll();
    SceneState& scene = sceneState();
    for (Sprite* sprite : scene.allSprites) delete sprite;
    scene = SceneState{};
    macroTable() = MacroTable{};
}

std::string writeInput(const std::uint8_t* data, std::size_t size, const std::string& name) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the name is returned. Truncation keeps the tail of a longer earlier input out.
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return name;
}

}  // namespace quintora::fuzz
