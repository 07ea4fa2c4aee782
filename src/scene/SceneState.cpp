// The process's one scene state.
#include "scene/SceneState.h"

namespace quintora {

SceneState& sceneState() {
    static SceneState state;
    return state;
}

}  // namespace quintora
