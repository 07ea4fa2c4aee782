// Command-line splitting, dispatch and macro expansion, checked through the calls a line makes.
#include "script/MacroEngine.h"

#include <gtest/gtest.h>

#include "ScriptFixture.h"
#include "script/WorkBudget.h"

namespace quintora::testing {
namespace {

struct LineCase {
    const char* what;
    std::string line;
    std::vector<std::pair<std::string, std::string>> macros;
    std::vector<Call> expected;
    bool result;
};

class RunCommandLineTest : public ScriptTest {};

TEST_F(RunCommandLineTest, RunsEachCommandAsTheSplittingRulesSay) {
    const Call hideA{"Hide", "a", "-"};
    const Call hideB{"Hide", "b", "-"};
    const std::vector<std::pair<std::string, std::string>> open = {{"Open", "Hide cover; Activate {0}"}};
    const std::vector<std::pair<std::string, std::string>> change = {{"C", "Change {0} {1}"}};
    const LineCase cases[] = {
        {"empty line", "", {}, {}, false},
        {"only semicolons", ";;;", {}, {}, false},
        {"only spaces", "   ", {}, {}, false},
        {"one space after ;", "Hide a; Hide b", {}, {hideA, hideB}, false},
        {"no space after ;", "Hide a;Hide b", {}, {hideA, hideB}, false},
        {"four spaces after ;", "Hide a;    Hide b", {}, {hideA, hideB}, false},
        {"space before ; stays in args", "Hide a ;Hide b", {}, {{"Hide", "a ", "-"}, hideB}, false},
        {"empty command between", "Hide a;;Hide b", {}, {hideA, hideB}, false},
        {"space after second ; names the empty command", "Hide a;; Hide b", {}, {hideA}, false},
        {"trailing ;", "Hide a;", {}, {hideA}, false},
        {"no space: own name as args", "Hide", {}, {{"Hide", "Hide", "-"}}, false},
        {"two spaces keep one", "Activate  menu", {}, {{"Activate", " menu", "-"}}, false},
        {"leading space: empty name", " Hide a;Hide b", {}, {hideB}, false},
        {"tab is no separator", "Hide\ta", {}, {}, false},
        {"unknown name", "Nope x;Hide a", {}, {hideA}, false},
        {"true then false", "Ok x;Hide a", {}, {{"Ok", "x", "-"}, hideA}, true},
        {"false then true", "Hide a;Ok x", {}, {hideA, {"Ok", "x", "-"}}, true},
        {"macro with argument",
         "Open page1",
         open,
         {{"Hide", "cover", "-"}, {"Activate", "page1", "-"}},
         false},
        {"macro without argument gets its name",
         "Open",
         open,
         {{"Hide", "cover", "-"}, {"Activate", "Open", "-"}},
         false},
        {"runs of spaces between words", "C a  b", change, {{"Change", "a b", "-"}}, false},
        {"leading space gives an empty first word", "C  a b", change, {{"Change", " a", "-"}}, false},
        {"eleventh word fills {:}",
         "E 0 1 2 3 4 5 6 7 8 9 ten",
         {{"E", "Hide {:}"}},
         {{"Hide", "ten", "-"}},
         false},
        {"unfilled placeholder passes literally",
         "A x",
         {{"A", "Activate {1}"}},
         {{"Activate", "{1}", "-"}},
         false},
        {"command and macro of one name: built-in first",
         "Hide a",
         {{"Hide", "Activate m"}},
         {hideA, {"Activate", "m", "-"}},
         false},
        {"macro result counts", "Yes", {{"Yes", "Ok 1"}}, {{"Ok", "1", "-"}}, true},
        {"empty macro text runs nothing", "Nil x", {{"Nil", ""}}, {}, false},
        {"macro text with a leading space", "Sp", {{"Sp", " Hide a;Hide b"}}, {hideB}, false},
        {"macro calling a macro",
         "M1 z",
         {{"M1", "M2 {0}"}, {"M2", "Hide {0}"}},
         {{"Hide", "z", "-"}},
         false},
        {"word holding its own placeholder",
         "S {0}",
         {{"S", "Hide {0}{0}"}},
         {{"Hide", "{0}{0}", "-"}},
         false},
        {"word holding a later placeholder",
         "W {1} b",
         {{"W", "Hide {0} {1}"}},
         {{"Hide", "b b", "-"}},
         false},
        {"twelfth word fills {;}",
         "P a b c d e f g h i j k l",
         {{"P", "Hide {;}"}},
         {{"Hide", "l", "-"}},
         false},
        {"unfilled {;} cuts the expanded line", "P a", {{"P", "Hide {;}"}}, {{"Hide", "{", "-"}}, false},
    };
    for (const LineCase& row : cases) {
        SCOPED_TRACE(row.what);
        macroTable() = MacroTable{};
        defineMacros(row.macros);
        calls().clear();
        EXPECT_EQ(runCommandLine(row.line, Vec3{}, nullptr), row.result);
        EXPECT_EQ(calls(), row.expected);
    }
}

TEST_F(RunCommandLineTest, MacrosRunWithTheCallersPositionAndSender) {
    defineMacros({{"Outer", "Inner {0}"}, {"Inner", "Hide {0}"}});
    Item* sender = item("menu");
    EXPECT_FALSE(runCommandLine("Outer logo", Vec3{3, 4, 0}, sender));
    EXPECT_EQ(calls(), (std::vector<Call>{{"Hide", "logo", "menu"}}));
    EXPECT_EQ(lastPosition().x, 3);
    EXPECT_EQ(lastPosition().y, 4);
}

TEST_F(RunCommandLineTest, SelfCallingMacroStopsAtTheNestingBound) {
    defineMacros({{"Loop", "Hide x;Loop"}});
    EXPECT_FALSE(runCommandLine("Loop;Ok after", Vec3{}, nullptr));
    // Levels 2 to 64 each run one Hide; the 65th runs nothing and abandons the whole line.
    EXPECT_EQ(calls().size(), static_cast<std::size_t>(kMaxCommandNesting - 1));
    EXPECT_EQ(std::count(calls().begin(), calls().end(), Call{"Ok", "after", "-"}), 0);

    calls().clear();
    EXPECT_TRUE(runCommandLine("Ok next", Vec3{}, nullptr)) << "the next line runs normally";
    EXPECT_EQ(calls(), (std::vector<Call>{{"Ok", "next", "-"}}));
}

TEST_F(RunCommandLineTest, FanningOutMacroEnds) {
    // Depth alone would allow 2^64 calls here.
    defineMacros({{"Fan", "Hide x;Fan;Fan"}});
    EXPECT_FALSE(runCommandLine("Fan", Vec3{}, nullptr));
    EXPECT_LE(calls().size(), static_cast<std::size_t>(kMaxCommandNesting));
}

// Work that stays inside the nesting bound but not inside the budget of one line: the line stops after a
// million commands or 16 MB of expanded text, says so once on standard error, and the next line runs.
TEST_F(RunCommandLineTest, WorkOfOneLineIsBudgeted) {
    auto chain = [](int depth, int fanOut) {
        for (int level = 0; level < depth; ++level) {
            std::string body;
            for (int call = 0; call < fanOut; ++call) body += (call ? ";M" : "M") + std::to_string(level + 1);
            macroTable().define("M" + std::to_string(level), body);
        }
        macroTable().define("M" + std::to_string(depth), "Hide x");
    };
    auto growing = [](int words) {
        std::string args;
        for (int word = 0; word < words; ++word) {
            const std::string next{'{', static_cast<char>('0' + word + 1), '}'};
            args += word ? " " : "";
            for (int copy = 0; copy < 8; ++copy) args += next;
        }
        return args + " Hide";
    };
    const struct {
        std::string name;
        int depth;
        int fanOut;
        std::string line;
        bool stops;
    } rows[] = {
        {"doubling thirty times", 30, 2, "M0;Ok after", true},
        {"ten-fold seven times", 7, 10, "Say ten;M0;Ok after", true},
        {"doubling ten times", 10, 2, "M0;Ok after", false},
        {"placeholders in words", 0, 0, "E " + growing(9) + ";Ok after", true},
        {"placeholders, few words", 0, 0, "E " + growing(5) + ";Ok after", false},
    };
    macroTable().define("E", "{0}");
    for (const auto& row : rows) {
        // Each row starts a fresh second, as it would after the frames a stalled line gave up.
        installCommandEngine();
        calls().clear();
        chain(row.depth, row.fanOut);
        ::testing::internal::CaptureStderr();
        runCommandLine(row.line, Vec3{}, nullptr);
        const std::string said = ::testing::internal::GetCapturedStderr();
        const bool ranAfter = !calls().empty() && calls().back() == Call{"Ok", "after", "-"};
        EXPECT_EQ(ranAfter, !row.stops) << row.name;
        EXPECT_LE(calls().size(), WorkBudget::kMaxCommands) << row.name;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), row.stops ? 1 : 0) << row.name << ": " << said;

        // The next line runs, in the next second at the latest (a slow build spends this one's share).
        installCommandEngine();
        calls().clear();
        EXPECT_TRUE(runCommandLine("Ok next", Vec3{}, nullptr)) << row.name;
        EXPECT_EQ(calls(), (std::vector<Call>{{"Ok", "next", "-"}})) << row.name;
    }
}

class WorkBudgetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        workTime() = 1000;
        setWorkClock(&testWorkClock);
        budget.resetWindow();
    }
    void TearDown() override { setWorkClock(nullptr); }
    // Spends commands of one line, each taking `secondsEach`, until the budget refuses one (or `most`
    // have run); returns how many it granted.
    std::uint64_t spend(const std::string& line, bool reader, double secondsEach, std::uint64_t most) {
        budget.begin(line, reader);
        std::uint64_t granted = 0;
        while (granted < most && budget.spendCommand()) {
            ++granted;
            workTime() += secondsEach;
        }
        budget.end();
        return granted;
    }
    WorkBudget budget;
};

TEST_F(WorkBudgetTest, ASlowCommandAloneLeavesTheSecondToTheLinesAfterIt) {
    // Longer than the share of a second, as the first play of a long sound may take on a slow machine.
    EXPECT_EQ(spend("PlaySfx data\\long.wav", false, 0.3, 1), 1u);
    EXPECT_EQ(spend("Hide page", false, 0, 1), 1u) << "a magazine's few commands never spend the time share";
}

// A flood of 5 us commands: the share is looked at every 1024 commands once a hundred thousand have run,
// so the count where it cuts is exact. A cut flood stays cut for the rest of the second; the reader's
// line runs all the same, to its own bound of commands; the next second starts afresh.
TEST_F(WorkBudgetTest, TheTimeShareCutsFloodsButNotTheReader) {
    constexpr std::uint64_t kCut = (WorkBudget::kTimeShareAfterCommands + 1023) / 1024 * 1024 - 1;
    EXPECT_EQ(spend("Tick", false, 5e-6, 200000), kCut) << "0.5 s of commands, past the quarter";
    EXPECT_EQ(spend("Tick", false, 5e-6, 10), 0u) << "the rest of the second is cut";
    EXPECT_EQ(spend("Key", true, 5e-6, 10), 10u) << "the reader's line runs";
    EXPECT_EQ(spend("Key", true, 0, WorkBudget::kMaxCommands + 5), WorkBudget::kMaxCommands)
        << "within its own bound";
    EXPECT_EQ(spend("Tick", false, 5e-6, 10), 0u) << "and the flood stays cut";
    workTime() += 1.0;
    EXPECT_EQ(spend("Tick", false, 5e-6, 10), 10u) << "a new second";
    // A reader's line that floods by itself is cut as a flood, at the first look past the count.
    const std::uint64_t flood = spend("Key", true, 5e-6, 200000);
    EXPECT_GE(flood, WorkBudget::kTimeShareAfterCommands);
    EXPECT_LT(flood, WorkBudget::kTimeShareAfterCommands + 1024);
}

TEST_F(RunCommandLineTest, UnattachedLinesRunWithTheMouseAndNoSender) {
    sceneState().mousePos = Vec3{5, 6, 0};
    EXPECT_TRUE(runUnattached("Hide x")) << "true whatever the line gives";
    EXPECT_EQ(calls(), (std::vector<Call>{{"Hide", "x", "-"}}));
    EXPECT_EQ(lastPosition().x, 5);
    EXPECT_EQ(lastPosition().y, 6);
}

TEST_F(RunCommandLineTest, InstalledEngineRunsItemHandlers) {
    Item* button = item("button");
    button->onSubmit = "Ok pressed";
    EXPECT_TRUE(button->handleEvent(kSubmit, Vec3{}));
    EXPECT_EQ(calls(), (std::vector<Call>{{"Ok", "pressed", "button"}}));
}

struct ExpandCase {
    std::string text;
    std::string args;
    std::string expected;
};

TEST(ExpandMacroTest, ReplacesPlaceholdersWordByWord) {
    const ExpandCase cases[] = {
        {"Activate {0}", "", "Activate {0}"},
        {"{0}-{1}", "a  b", "a-b"},
        {"{0}-{1}-{2}", " a b", "-a-b"},
        {"{0}|{1}|{2}", "  x", "||x"},
        {"{0}-{1}", "a ", "a-{1}"},
        {"{0} and {0}", "x", "x and x"},
        {"{0}{0}", "{0}", "{0}{0}"},
        {"{0}", "{0}{0}", "{0}{0}"},
        {"{0} {1}", "{1} b", "b b"},
        {"{9}{:}{;}", "0 1 2 3 4 5 6 7 8 9 ten eleven", "9teneleven"},
        {"no placeholders", "a b", "no placeholders"},
    };
    for (const ExpandCase& row : cases) {
        EXPECT_EQ(expandMacro(row.text, row.args), row.expected)
            << row.text << " with \"" << row.args << "\"";
    }
}

// Expansion that would pass 16 MB gives nothing; a text of many placeholders is replaced in one pass.
TEST(ExpandMacroTest, BoundedAndLinear) {
    std::string words;
    for (int word = 0; word < 20; ++word) {
        const std::string next{'{', static_cast<char>('0' + word + 1), '}'};
        words += (word ? " " : "") + next + next + next + next;
    }
    EXPECT_EQ(expandMacro("{0}", words), "") << "4^20 placeholders";

    std::string many;
    std::string expected;
    for (int i = 0; i < 200000; ++i) {
        many += "{0}";
        expected += "ab";
    }
    EXPECT_EQ(expandMacro(many, "ab"), expected);
}

TEST(CommandRegistryTest, StartupRegistersTheNineteenNames) {
    CommandRegistry registry;
    registerStartupCommands(registry, StartupCommands{});
    EXPECT_EQ(registry.size(), 19u);
    for (const char* name :
         {"", "PlayTrack", "PlaySfx", "ExitApp", "Activate", "ActivateSingle", "Hide", "PauseTrack",
          "PrevTrack", "NextTrack", "Change", "SetTimer", "ResetTimer", "SetTimerInit", "SetTimerEnd",
          "KillTimer", "SendEvent", "Execute", "ScanSubmittable"}) {
        CommandHandler handler = nullptr;
        EXPECT_TRUE(registry.find(name, handler)) << name;
        // Only the empty name and the audio commands, which the shell supplies, are left without one.
        const std::string text = name;
        const bool suppliedByShell = text.empty() || text == "PlayTrack" || text == "PlaySfx" ||
                                     text.find("Track") != std::string::npos;
        EXPECT_EQ(handler == nullptr, suppliedByShell) << name;
    }
}

}  // namespace
}  // namespace quintora::testing
