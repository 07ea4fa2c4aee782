// The fixture of the shell's tests: a clean scene and shell state before each test, Items without
// visuals, and a runner that records every handler line. A line reports success when it starts with "+".
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppState.h"
#include "scene/Command.h"
#include "scene/Item.h"
#include "scene/SceneState.h"

namespace quintora::apptest {

inline std::vector<std::string>& runs() {
    static std::vector<std::string> recorded;
    return recorded;
}

inline bool recordingRunner(CommandLine line, Vec3, Item* sender) {
    runs().push_back((sender ? sender->name : std::string("-")) + ":" + line);
    return line.starts_with("+");
}

class AppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sceneState() = SceneState{};
        runs().clear();
        setCommandRunner(&recordingRunner);
    }
    void TearDown() override {
        setCommandRunner(nullptr);
        for (Sprite* sprite : sceneState().allSprites) delete sprite;
        sceneState() = SceneState{};
    }
    // A top-level Item without a visual, with a box of w x h at (x, y) and its centre at its corner.
    static Item* item(const std::string& name, float x = 0, float y = 0, float w = 0, float h = 0) {
        auto* made = new Item("");
        made->name = name;
        made->pos = {x, y, 0};
        made->size = {w, h, 0};
        made->center = {0, 0, 0};
        sceneState().rootItems.push_back(made);
        return made;
    }
    // Gives `target` the same handler line, named after the event, for every code it should handle.
    static void handles(Item* target, bool handled) {
        std::string mark = handled ? "+" : "";
        target->onSubmit = mark + "submit";
        target->onSubmitUp = mark + "submitup";
        target->onEscape = mark + "escape";
        target->onEscapeUp = mark + "escapeup";
        target->onPgUp = mark + "pgup";
        target->onPgDn = mark + "pgdn";
        target->onUp = mark + "up";
        target->onDown = mark + "down";
        target->onLeft = mark + "left";
        target->onRight = mark + "right";
        target->onHoverOn = mark + "hoveron";
        target->onHoverOff = mark + "hoveroff";
    }

    AppState app;
};

}  // namespace quintora::apptest
