// The command line, parsed from tables of argument lists, and the MAGAZINE argument resolved against
// real folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/ProgramOptions.h"
#include "platform/TempFolder.h"

namespace quintora {
namespace {

using Action = ProgramOptions::Action;

// Rows fill these fields by position, so a field added in the middle shifts the values of every
// row. The arguments start after the program's own name: the first row is an empty list and still
// means a plain run.
struct ParseCase {
    std::vector<std::string> args;
    Action action;
    // Empty means that no option chose, which is not the same as false: "--fullscreen" gives
    // false, while "mag" alone leaves it empty.
    std::optional<bool> windowed;
    std::optional<bool> useSound;
    bool noLauncher;
    // Expected to be empty after a usage error even when a name was given, as in the rows "-x mag"
    // and "one two".
    std::string magazine;
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, GivesTheActionAndChoices) {
    const ParseCase& expected = GetParam();
    const ProgramOptions options = parseProgramOptions(expected.args);
    EXPECT_EQ(options.action, expected.action);
    EXPECT_EQ(options.windowed, expected.windowed);
    EXPECT_EQ(options.useSound, expected.useSound);
    EXPECT_EQ(options.noLauncher, expected.noLauncher);
    EXPECT_EQ(options.magazine, expected.magazine);
    // The error text and the action must agree both ways: a usage error has a text, and any other
    // action has none.
    EXPECT_EQ(options.error.empty(), expected.action != Action::UsageError);
}

const std::optional<bool> kUnset;

// The rows also fix which action wins: help beats check, and an unknown option beats help. An
// empty argument is an error, not a missing magazine.
const ParseCase kParseCases[] = {
    {{}, Action::Run, kUnset, kUnset, false, ""},
    {{"mag"}, Action::Run, kUnset, kUnset, false, "mag"},
    {{"--windowed", "--no-sound", "mag"}, Action::Run, true, false, false, "mag"},
    {{"--fullscreen", "--sound"}, Action::Run, false, true, false, ""},
    // The last of two contradicting options wins.
    {{"--windowed", "--fullscreen", "--no-sound", "--sound"}, Action::Run, false, true, false, ""},
    {{"mag", "--no-launcher"}, Action::Run, kUnset, kUnset, true, "mag"},
    {{"--check", "mag"}, Action::Check, kUnset, kUnset, false, "mag"},
    {{"--help"}, Action::Help, kUnset, kUnset, false, ""},
    {{"--check", "--help"}, Action::Help, kUnset, kUnset, false, ""},
    {{"--version"}, Action::Version, kUnset, kUnset, false, ""},
    // After "--" a name that starts with a dash is the magazine.
    {{"--", "--odd"}, Action::Run, kUnset, kUnset, false, "--odd"},
    {{"--bogus"}, Action::UsageError, kUnset, kUnset, false, ""},
    {{"-x", "mag"}, Action::UsageError, kUnset, kUnset, false, ""},
    {{"--help", "--bogus"}, Action::UsageError, kUnset, kUnset, false, ""},
    {{"one", "two"}, Action::UsageError, kUnset, kUnset, false, ""},
    {{"--check", "one", "two"}, Action::UsageError, kUnset, kUnset, false, ""},
    {{""}, Action::UsageError, kUnset, kUnset, false, ""},
};

// Each row becomes a test of its own, numbered from 0 by its place in the table, so the "mag" row
// ends in /1. A row inserted earlier renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Arguments, ParseTest, ::testing::ValuesIn(kParseCases));

TEST(ProgramOptionsTest, WatchAndRunGoWithARun) {
    // The run line is one argument with spaces inside it. "--run" takes the argument that follows,
    // which leaves "mag" as the magazine.
    const ProgramOptions watched =
        parseProgramOptions({"--watch", "--run", "ActivateSingle gallery book", "mag"});
    EXPECT_EQ(watched.action, Action::Run);
    EXPECT_TRUE(watched.watch);
    EXPECT_EQ(watched.runLine, "ActivateSingle gallery book");
    EXPECT_EQ(watched.magazine, "mag");
    const ProgramOptions joined = parseProgramOptions({"--run=Hide cover"});
    EXPECT_FALSE(joined.watch);
    EXPECT_EQ(joined.runLine, "Hide cover");
    // With nothing after it, "--run" has no line to take, so this is an error rather than an empty
    // run line.
    EXPECT_EQ(parseProgramOptions({"mag", "--run"}).action, Action::UsageError);
    EXPECT_FALSE(parseProgramOptions({"mag"}).watch);
}

TEST(ProgramOptionsTest, ListAndFormatGoWithCheckOnly) {
    ProgramOptions options = parseProgramOptions({"--check", "--list", "mag"});
    EXPECT_EQ(options.action, Action::Check);
    EXPECT_TRUE(options.check.listItems);
    EXPECT_EQ(options.check.format, CheckOptions::Format::Text);
    // The format comes before the option it depends on, so whether the two go together can only be
    // judged once all the arguments are read.
    options = parseProgramOptions({"--format=json", "--check"});
    EXPECT_EQ(options.action, Action::Check);
    EXPECT_FALSE(options.check.listItems);
    EXPECT_EQ(options.check.format, CheckOptions::Format::Json);
    // In turn: a list without a check, a format without a check, an unknown format, and a list
    // combined with JSON.
    const std::vector<std::vector<std::string>> unusable = {{"--list"},
                                                            {"--format=json", "mag"},
                                                            {"--check", "--format=xml"},
                                                            {"--check", "--list", "--format=json"}};
    for (const std::vector<std::string>& args : unusable) {
        options = parseProgramOptions(args);
        // The last argument labels a failure, so no row may be empty: back() on an empty vector is
        // undefined.
        EXPECT_EQ(options.action, Action::UsageError) << args.back();
        EXPECT_FALSE(options.error.empty()) << args.back();
    }
}

TEST(ProgramOptionsTest, UsageNamesEveryOption) {
    const std::string usage = usageText();
    for (const char* option :
         {"--windowed", "--fullscreen", "--sound", "--no-sound", "--no-launcher", "--check", "--list",
          "--format=json", "--watch", "--run", "--help", "--version", "[OPTIONS] [MAGAZINE]"}) {
        // This is a substring search, yet "--no-sound" cannot stand in for "--sound", because only
        // one dash comes right before its "sound".
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

TEST(ProgramOptionsTest, MagazineIsTheFolderOrTheFolderAboveItsDocument) {
    TempFolder root;
    // All three files exist, so the refusals below come from a wrong file name or a wrong parent
    // folder, not from a missing file.
    root.write("mag/data/Quintora.ZRK", "<m/>");
    root.write("mag/data/other.zrk", "<m/>");
    root.write("mag/notes/Quintora.ZRK", "<m/>");
    const std::string mag = root.path() + "/mag";

    struct Case {
        std::string given;
        bool usable;
        std::string folder;
    };
    const Case cases[] = {
        {mag, true, mag},
        {mag + "/data/Quintora.ZRK", true, mag},
        {mag + "/data/other.zrk", false, ""},
        {mag + "/notes/Quintora.ZRK", false, ""},
        {root.path() + "/nothing", false, ""},
    };
    for (const Case& c : cases) {
        // Both strings are new for each case, so a reason left by an earlier one cannot satisfy
        // the check.
        std::string folder;
        std::string whyNot;
        EXPECT_EQ(magazineFolder(c.given, folder, whyNot), c.usable) << c.given;
        if (c.usable) {
            // Compares the folders the paths lead to, not their spelling, so a different path to
            // the same folder also passes.
            EXPECT_EQ(std::filesystem::equivalent(folder, c.folder), true) << c.given << " gave " << folder;
        } else {
            // The reason has to quote the argument exactly as it was given.
            EXPECT_NE(whyNot.find(c.given), std::string::npos) << whyNot;
        }
    }
}

}  // namespace
}  // namespace quintora
