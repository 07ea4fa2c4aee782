// The fixture of the scene tests: a clean scene state before each test, every Sprite made during the test
// destroyed after it (allSprites owns them, as in the player), and a runner that records each handler line
// it is given. A recorded line reports success when it starts with "+".
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "scene/Command.h"
#include "scene/Item.h"
#include "scene/SceneState.h"

namespace quintora::scenetest {

struct RecordedRun {
    std::string line;
    std::string sender;  // the sender's name, "" for none

    bool operator==(const RecordedRun&) const = default;
    friend void PrintTo(const RecordedRun& run, std::ostream* out) { *out << run.sender << ": " << run.line; }
};

inline std::vector<RecordedRun>& recordedRuns() {
    static std::vector<RecordedRun> runs;
    return runs;
}

inline bool recordingRunner(CommandLine line, Vec3, Item* sender) {
    recordedRuns().push_back({line, sender != nullptr ? sender->name : ""});
    return line.starts_with("+");
}

// Empties the scene state and the recorded runs.
inline void resetScene() {
    sceneState() = SceneState{};
    recordedRuns().clear();
}

// Destroys every Sprite made since the last reset, as the shell does at shutdown.
inline void destroySprites() {
    for (Sprite* sprite : sceneState().allSprites) delete sprite;
    sceneState().allSprites.clear();
}

// An Item without a visual, named `name`, with box `w` x `h` and centre (0, 0).
inline Item* item(const std::string& name, float x = 0, float y = 0, float w = 0, float h = 0) {
    auto* made = new Item("");
    made->name = name;
    made->pos = {x, y, 0};
    made->size = {w, h, 0};
    return made;
}

// Appends `made` to rootItems and returns it.
inline Item* root(Item* made) {
    sceneState().rootItems.push_back(made);
    return made;
}

inline std::vector<std::string> names(const auto& list) {
    std::vector<std::string> out;
    for (const Item* entry : list) out.push_back(entry != nullptr ? entry->name : "(none)");
    return out;
}

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetScene();
        setCommandRunner(&recordingRunner);
    }

    void TearDown() override {
        setCommandRunner(nullptr);
        destroySprites();
        resetScene();
    }
};

}  // namespace quintora::scenetest
