// The fixture of the script and timer tests: the real macro engine installed over a registry of
// recording commands, a clean scene, macro table and timer list before each test, and every Sprite made
// during the test destroyed after it (allSprites owns them, as in the player). The work budget's time
// share reads a clock that stands still unless a test moves it, so that every count is the same on any
// machine, a slow sanitizer build included.
//
// Recording commands: Hide, Activate, Change and Say record their call and report false; Ok records and
// reports true. The empty name is registered without a handler, as at start-up.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scene/Item.h"
#include "scene/SceneState.h"
#include "script/CommandRegistry.h"
#include "script/MacroEngine.h"
#include "script/MacroTable.h"
#include "script/WorkBudget.h"
#include "timers/TimerList.h"

namespace quintora::testing {

struct Call {
    std::string command;
    std::string args;
    std::string sender;  // the sender's name, "-" for none

    bool operator==(const Call&) const = default;
};

inline void PrintTo(const Call& call, std::ostream* out) {
    *out << call.command << "(\"" << call.args << "\" from " << call.sender << ")";
}

inline std::vector<Call>& calls() {
    static std::vector<Call> recorded;
    return recorded;
}

inline Vec3& lastPosition() {
    static Vec3 position;
    return position;
}

// The time share's clock in these tests, in seconds.
inline double& workTime() {
    static double seconds = 0;
    return seconds;
}

inline double testWorkClock() {
    return workTime();
}

template <std::size_t N>
struct CommandName {
    char text[N];
    constexpr CommandName(const char (&name)[N]) { std::copy_n(name, N, text); }
};

template <CommandName Name, bool Result>
bool recordCall(std::string args, Vec3 position, Item* sender) {
    calls().push_back({Name.text, args, sender != nullptr ? sender->name : "-"});
    lastPosition() = position;
    return Result;
}

class ScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset();
        CommandRegistry& registry = commandRegistry();
        registry.add("", nullptr);
        registry.add("Hide", &recordCall<"Hide", false>);
        registry.add("Activate", &recordCall<"Activate", false>);
        registry.add("Change", &recordCall<"Change", false>);
        registry.add("Say", &recordCall<"Say", false>);
        registry.add("Ok", &recordCall<"Ok", true>);
        workTime() = 1000;
        setWorkClock(&testWorkClock);
        installCommandEngine();
    }

    void TearDown() override {
        setCommandRunner(nullptr);
        setWorkClock(nullptr);
        reset();
    }

    static void defineMacros(const std::vector<std::pair<std::string, std::string>>& macros) {
        for (const auto& [name, text] : macros) macroTable().define(name, text);
    }

    // An Item without a visual.
    static Item* item(const std::string& name) {
        auto* made = new Item("");
        made->name = name;
        return made;
    }

    static std::vector<std::string> names(const auto& list) {
        std::vector<std::string> out;
        for (const Item* entry : list) out.push_back(entry->name);
        return out;
    }

  private:
    static void reset() {
        timerList().discardAll();
        for (Sprite* sprite : sceneState().allSprites) delete sprite;
        sceneState() = SceneState{};
        commandRegistry() = CommandRegistry{};
        macroTable() = MacroTable{};
        calls().clear();
        lastPosition() = Vec3{};
    }
};

}  // namespace quintora::testing
