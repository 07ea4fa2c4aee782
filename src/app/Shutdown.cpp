// The shutdown in its fixed order.
#include "app/Shutdown.h"

#include <vector>

#include "audio/SoundSystem.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/TextureCache.h"
#include "platform/Joystick.h"
#include "platform/Window.h"
#include "scene/SceneState.h"
#include "scene/Sprite.h"
#include "timers/TimerList.h"

namespace quintora {

void shutdownPresentation(AppState& app) {
    timerList().shutdown();

    SceneState& scene = sceneState();
    // Nothing may point into the scene while it goes.
    scene.rootItems.clear();
    scene.drawnItems.clear();
    scene.hoveredItem = nullptr;
    scene.submitTarget = nullptr;
    std::vector<Sprite*> sprites;
    sprites.swap(scene.allSprites);
    for (Sprite* sprite : sprites) delete sprite;

    textureCache().clearAll();
    releaseSounds();
    graphics().spriteBatch.reset();
    graphics().releaseDevice();
    closeJoystick();
    showSystemCursor(true);
}

}  // namespace quintora
