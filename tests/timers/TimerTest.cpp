// Timers driven by explicit frame times through the real macro engine: runs, catch-up, restarts, kills
// from inside their own commands, the bounded zero period and the shutdown.
#include "timers/TimerList.h"

#include <gtest/gtest.h>

#include "script/MacroEngine.h"
#include "script/ScriptFixture.h"
#include "timers/TimerCommands.h"

namespace quintora::testing {
namespace {

// Drives the timer list through script command lines and explicit frame times, then compares the
// recorded Say calls with expected lists. The fixture registers the timer commands, run plays a
// set-up and its frames, and timerNames shows which timers are left. The tests build on these to
// check due ticks, hooks, per-frame bounds, shutdown and command results. The timer list and the
// recorded calls are shared state: timers live on from one run call to the next, which some tests
// use to continue frame by frame and others prevent by discarding them.
std::vector<double> frames(int count, double dt) {
    return std::vector<double>(count, dt);
}

class TimerTest : public ScriptTest {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        CommandRegistry& registry = commandRegistry();
        registry.add("SetTimer", &commands::SetTimer);
        registry.add("ResetTimer", &commands::ResetTimer);
        registry.add("SetTimerInit", &commands::SetTimerInit);
        registry.add("SetTimerEnd", &commands::SetTimerEnd);
        registry.add("KillTimer", &commands::KillTimer);
    }

    // Runs the set-up lines (recorded as frame "s"; "macro Name text" defines a macro, which is how a
    // document gives an init or end command several commands), then one advance per frame time; every Say
    // call is recorded as "<frame>:<args>".
    static std::vector<std::string> run(const std::vector<std::string>& setup,
                                        const std::vector<double>& dts) {
        std::vector<std::string> seen;
        // Moves the Say calls recorded since the last collection into the result under one label.
        // Clearing the record, other commands included, keeps a call from being reported again
        // under a later frame.
        auto collect = [&seen](const std::string& frame) {
            for (const Call& call : calls()) {
                if (call.command == "Say") seen.push_back(frame + ":" + call.args);
            }
            calls().clear();
        };
        for (const std::string& line : setup) {
            if (line.starts_with("macro ")) {
                // The name starts after the six characters of "macro " and ends at the next space;
                // the rest is the text, spaces included. "macro Again Say end;ResetTimer t"
                // defines Again as "Say end;ResetTimer t".
                const std::size_t space = line.find(' ', 6);
                macroTable().define(line.substr(6, space - 6), line.substr(space + 1));
            } else {
                // The result is not checked here, so a set-up line that finds no timer does not
                // stop the run; CommandResultsFollowTheTimersExistence covers the results.
                runCommandLine(line, Vec3{}, nullptr);
            }
        }
        collect("s");
        for (std::size_t i = 0; i < dts.size(); ++i) {
            timerList().advance(dts[i]);
            collect(std::to_string(i));
        }
        return seen;
    }

    // The names keep the list's order, so comparing them also checks the order of the timers.
    static std::vector<std::string> timerNames() {
        std::vector<std::string> out;
        for (const Timer* timer : timerList().timers()) out.push_back(timer->name);
        return out;
    }
};

// One row of the table: setup and dts go to run, expected is its complete output in order, and
// remaining is the list of timer names afterwards.
struct TimerCase {
    const char* what;
    std::vector<std::string> setup;
    std::vector<double> dts;
    std::vector<std::string> expected;
    std::vector<std::string> remaining;
};

TEST_F(TimerTest, RunsInitTicksAndEndWhenTheyAreDue) {
    const std::vector<std::string> hooks = {"SetTimerInit t Say init", "SetTimerEnd t Say end"};
    // The SetTimer line must come first, because the hook commands need an existing timer. Extra
    // lines follow the hooks, so a restart among them already runs the end and init commands.
    auto with = [&hooks](std::string first, std::vector<std::string> more = {}) {
        std::vector<std::string> lines = {std::move(first)};
        lines.insert(lines.end(), hooks.begin(), hooks.end());
        lines.insert(lines.end(), more.begin(), more.end());
        return lines;
    };
    // The expected lists fix two rules. A tick is due only once the elapsed time exceeds the
    // period: with period 0.1 and frames of 0.1, frame 0 runs init and the first tick comes in
    // frame 1. The limit counts the ticks after the first, so limit 2 gives three ticks. In the
    // catch-up row, limit 5 allows six: 0.35 seconds yields three, the next long frame the other
    // three and then the end, and the last frame nothing.
    const TimerCase cases[] = {
        {"limit 0: one tick, the end right after it",
         with("SetTimer t 1 0 Say tick"),
         frames(13, 0.1),
         {"0:init", "10:tick", "10:end"},
         {"t"}},
        {"limit 2: three ticks about a second apart",
         with("SetTimer t 1 2 Say tick"),
         frames(32, 0.1),
         {"0:init", "10:tick", "20:tick", "30:tick", "30:end"},
         {"t"}},
        {"negative limit: never advanced, but restarts run end and init",
         with("SetTimer t 1 -1 Say tick", {"ResetTimer t"}),
         frames(20, 0.1),
         {"s:end", "s:init"},
         {"t"}},
        {"catch-up in long frames",
         with("SetTimer t 0.1 5 Say tick"),
         {0.35, 1.0, 1.0},
         {"0:init", "0:tick", "0:tick", "0:tick", "1:tick", "1:tick", "1:tick", "1:end"},
         {"t"}},
        {"frames of 0 ms run init again",
         with("SetTimer t 1 0 Say tick"),
         {0.0, 0.0, 0.5, 0.6},
         {"0:init", "1:init", "2:init", "3:tick", "3:end"},
         {"t"}},
        {"SetTimer on an existing timer: one timer, end then init, new settings",
         with("SetTimer t 1 0 Say old", {"SetTimer t 0.5 0 Say new"}),
         frames(6, 0.1),
         {"s:end", "s:init", "0:init", "5:new", "5:end"},
         {"t"}},
        {"| separates tick commands; in init it stays",
         {"SetTimer t 0.1 0 Say a|Say b", "SetTimerInit t Say c|d"},
         {0.2},
         {"0:c|d", "0:a", "0:b"},
         {"t"}},
        {"non-numbers count as 0", {"SetTimer t x y Say tick"}, {0.01, 0.01}, {"0:tick"}, {"t"}},
        {"KillTimer from its own tick: the advance goes on with the next timer",
         {"SetTimer t 0.1 5 Say t|KillTimer t", "SetTimerEnd t Say t-end", "SetTimer u 0.1 0 Say u"},
         {0.5},
         {"0:t", "0:t-end", "0:u"},
         {"u"}},
        {"KillTimer of a later timer: it is not advanced",
         {"SetTimer t 0.1 0 Say t|KillTimer u", "SetTimer u 0.1 0 Say u"},
         {0.5},
         {"0:t"},
         {"t"}},
        {"KillTimer with extra words finds nothing",
         {"SetTimer t 0.1 0 Say t", "KillTimer t now"},
         {0.5},
         {"0:t"},
         {"t"}},
        {"a timer created during the advance ticks in the same pass",
         {"SetTimer t 0.1 0 SetTimer n 0.1 0 Say n"},
         {0.5},
         {"0:n"},
         {"t", "n"}},
        {"ResetTimer from its own end command is ignored",
         {"macro Again Say end;ResetTimer t", "SetTimer t 0.1 0 Say tick", "SetTimerEnd t Again"},
         frames(4, 0.1),
         {"1:tick", "1:end"},
         {"t"}},
        {"SetTimer of itself from its init command keeps the settings, skips the restart",
         {"macro Init Say init;SetTimer t 0.1 1 Say again", "SetTimer t 0.1 0 Say tick",
          "SetTimerInit t Init"},
         frames(5, 0.1),
         {"0:init", "1:again", "2:again"},
         {"t"}},
    };
    for (const TimerCase& row : cases) {
        SCOPED_TRACE(row.what);
        timerList().discardAll();
        // run would report calls left over from an earlier row under "s". Macros are not cleared
        // by this loop, so a row that defines one should not reuse a name with another meaning.
        calls().clear();
        EXPECT_EQ(run(row.setup, row.dts), row.expected);
        EXPECT_EQ(timerNames(), row.remaining);
    }
}

int bumps = 0;
// Only counts, so a test can follow thousands of ticks without a recorded call for each. The count
// is global and must be set to 0 before a measurement.
bool bump(std::string, Vec3, Item*) {
    return ++bumps > 0;
}

TEST_F(TimerTest, ZeroPeriodTicksAreBoundedPerFrameAndCarriedOver) {
    commandRegistry().add("Bump", &bump);
    bumps = 0;
    run({"SetTimer z 0 25000 Bump", "SetTimerEnd z Say end"}, {});
    // Limit 25000 means 25001 ticks. Two frames run 10000 each, the third runs the remaining 5001
    // and the end command, and the fourth shows that the finished timer stays quiet.
    const std::vector<std::pair<int, std::vector<std::string>>> expected = {
        {10000, {}}, {20000, {}}, {25001, {"0:end"}}, {25001, {}}};
    for (const auto& [total, said] : expected) {
        // Each call plays one frame on the timer left by the previous call. Its frame numbers
        // start over, which is why the end in the third frame is labelled "0:end".
        EXPECT_EQ(run({}, {0.033}), said);
        EXPECT_EQ(bumps, total);
    }
}

// Many timers, or long tick commands, share one bound per frame: found by fuzzing, where hundreds of
// thousands of ticks a frame stalled the player even with their lines dropped.
TEST_F(TimerTest, AllTimersTogetherAreBoundedPerFrame) {
    commandRegistry().add("Bump", &bump);
    const std::string longCommand = "Bump " + std::string(1 << 20, 'x');
    // One timer runs at most 10000 short ticks a frame, as the test above shows, so the first row
    // needs several timers to reach the shared bound. The second row reaches the bound on command
    // text with a single timer.
    const struct {
        const char* what;
        int timers;
        std::string command;
        // The ticks expected in one advance from all the row's timers together. For the long
        // command each tick is charged its length plus one, 1048582 characters, and one tick more
        // than fits whole into the text bound is expected.
        int perFrame;
    } rows[] = {
        {"eight timers at full speed", 8, "Bump", kMaxAllTicksPerAdvance},
        {"one timer of a megabyte", 1, longCommand,
         static_cast<int>(kMaxTickTextPerAdvance / (longCommand.size() + 1)) + 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        timerList().discardAll();
        // Each row starts a fresh second of command time: on a slow build the first row's hundred
        // thousand ticks spend this one's share.
        installCommandEngine();
        std::vector<std::string> setup;
        // Period 0 keeps every timer due, and a limit of a million is out of reach in two frames,
        // so only the bounds stop the ticks.
        for (int t = 0; t < row.timers; ++t)
            setup.push_back("SetTimer t" + std::to_string(t) + " 0 1000000 " + row.command);
        run(setup, {});
        bumps = 0;
        run({}, {0.033});
        EXPECT_EQ(bumps, row.perFrame);
        run({}, {0.033});
        EXPECT_EQ(bumps, 2 * row.perFrame) << "the rest follow in the next frames";
    }
}

// The single frame of 0.5 finishes "done", which stays listed, while "a" with its period of 1 has
// not ticked yet. Shutdown then runs both end commands, and that of "a" creates "b" with an end
// command leading back to StartA. Running that one too would keep the cycle going, so an empty
// list at the end matters as much as the calls.
TEST_F(TimerTest, ShutdownRunsEveryEndCommandOnceMoreAndEnds) {
    // "a" and "b" start each other from their end commands, a looping animation.
    const std::vector<std::string> said =
        run({"SetTimer done 0.1 0 Say done", "SetTimerEnd done Say done-end", "macro StartA Say a-end;StartB",
             "macro StartB SetTimer b 1 0 Say b;SetTimerEnd b StartA", "SetTimer a 1 5 Say a",
             "SetTimerEnd a StartA"},
            {0.5});
    EXPECT_EQ(said, (std::vector<std::string>{"0:done", "0:done-end"}));
    calls().clear();
    timerList().shutdown();
    // The dormant timer's end command runs a second time; the timer an end command creates is destroyed
    // without running its own.
    EXPECT_EQ(calls(), (std::vector<Call>{{"Say", "done-end", "-"}, {"Say", "a-end", "-"}}));
    EXPECT_TRUE(timerList().empty());
}

// There are no frames, so everything happens during set-up. The macro kills its own timer before
// it says "end", and a single "s:end" shows that the inner call neither repeats the end command
// nor cuts the macro short.
TEST_F(TimerTest, KillTimerInsideItsOwnEndCommandFindsNothing) {
    // Were the timer still listed, the inner KillTimer would run the end command a second time.
    EXPECT_EQ(
        run({"macro End KillTimer t;Say end", "SetTimer t 1 0 Say tick", "SetTimerEnd t End", "KillTimer t"},
            {}),
        std::vector<std::string>{"s:end"});
    EXPECT_TRUE(timerList().empty());
}

// The rows share one timer list and depend on their order: the first four find no timer, the fifth
// creates "t", the next ones use it, and the second KillTimer fails because the first removed it.
TEST_F(TimerTest, CommandResultsFollowTheTimersExistence) {
    const struct {
        std::string line;
        bool result;
    } cases[] = {
        {"ResetTimer none", false}, {"SetTimerInit none x", false}, {"SetTimerEnd none x", false},
        {"KillTimer none", false},  {"SetTimer t 1 0 x", true},     {"ResetTimer t", true},
        {"SetTimerInit t x", true}, {"SetTimerEnd t x", true},      {"KillTimer t", true},
        {"KillTimer t", false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(runCommandLine(row.line, Vec3{}, nullptr), row.result) << row.line;
}

}  // namespace
}  // namespace quintora::testing
