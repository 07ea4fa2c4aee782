// Recording the view before a watched reload and giving it to the new scene.
#include "app/KeptView.h"

#include "scene/Item.h"
#include "scene/SceneState.h"

namespace quintora {

// Each name's states are kept in allSprites order. The target's index is taken before its own
// state is appended, so it equals the number of earlier items with that name: the second of two
// gets 1.
KeptView rememberView() {
    KeptView view;
    const SceneState& scene = sceneState();
    for (const Sprite* sprite : scene.allSprites) {
        std::vector<bool>& states = view.shown[sprite->name];
        if (sprite == scene.submitTarget) {
            view.targetName = sprite->name;
            view.targetIndex = states.size();
            view.hasTarget = true;
        }
        states.push_back(sprite->shown);
    }
    return view;
}

// Counts items per name just as rememberView does. An item beyond the recorded count, or with an
// unrecorded name, keeps the state its load gave it; submitTarget likewise stays unless the
// recorded place is found again.
bool restoreView(const KeptView& view) {
    SceneState& scene = sceneState();
    std::map<std::string, std::size_t> seen;
    bool kept = false;
    for (Sprite* sprite : scene.allSprites) {
        const std::size_t index = seen[sprite->name]++;
        const auto recorded = view.shown.find(sprite->name);
        if (recorded == view.shown.end() || index >= recorded->second.size()) continue;
        sprite->shown = recorded->second[index];
        kept = true;
        if (view.hasTarget && sprite->name == view.targetName && index == view.targetIndex) {
            if (auto* item = dynamic_cast<Item*>(sprite)) scene.submitTarget = item;
        }
    }
    scene.redrawNeeded = true;
    return kept;
}

}  // namespace quintora
