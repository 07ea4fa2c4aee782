// The checker's bookkeeping on its own: its table of built-ins, the distinct commands of a line (which
// pass over repeated text without looking at each command) against a plain de-duplication of the split,
// and the finding log's bound, order and counts.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "check/Finding.h"
#include "check/FindingLog.h"
#include "check/LineChecker.h"
#include "script/CommandRegistry.h"

namespace quintora {
namespace {

using Severity = Finding::Severity;

std::string repeat(const std::string& piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

std::vector<std::string> distinct(std::string_view line) {
    std::vector<std::string> commands;
    DistinctCommands splitter(line);
    for (std::string_view command; splitter.next(command);) commands.emplace_back(command);
    return commands;
}

std::vector<std::string> distinctPlainly(std::string_view line) {
    std::vector<std::string> commands;
    std::set<std::string> seen;
    for (const std::string& command : splitCommands(line)) {
        if (seen.insert(command).second) commands.push_back(command);
    }
    return commands;
}

// Lines that repeat themselves in every way the skipping must get right: where a period ends on spaces
// or at the end of the line, empty commands, a repeat that breaks off, a prefix before the repeats.
TEST(DistinctCommandsTest, GivesEachCommandOnceInTheOrderItFirstAppears) {
    const std::string lines[] = {
        "",
        "Hide c",
        repeat("Hide c; ", 1000),
        repeat("Hide a; Hide b; ", 500) + "Hide a",
        repeat("Hide a; Hide b; ", 500) + "Hide ab",
        "Hide x; Hide a; " + repeat("Hide a; Hide b; ", 300) + "Hide c; Hide a",
        repeat(";; x", 100),
        repeat(";", 50) + "a",
        repeat("a;  a; a;a;", 50) + " a",
        repeat("ab;", 40) + "a",
        repeat("ab;", 40) + "ab; ;",
        repeat("x;", 5000) + "y;" + repeat("x;", 5000) + "z",
        repeat("Hide c;", 100) + "Hide c",
        repeat("Hide c;", 100) + "Hide c  ",
        repeat("q; ", 3000) + repeat("q;", 3000) + repeat("q;  ", 3000),
        repeat("Change c x +1; Change c x +2; Change c x +1;", 200) + "Change c x +3",
        std::string(10000, 'a'),
        repeat("a", 5000) + ";" + repeat("a", 5000) + ";" + repeat("a", 4999),
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line.substr(0, 60));
        EXPECT_EQ(distinct(line), distinctPlainly(line));
    }
}

// The checker's own table of built-in commands names exactly what the start-up registers, so that no
// command is reported unknown or checked as something else.
TEST(DistinctCommandsTest, TheCheckersBuiltInsAreTheStartUpCommands) {
    CommandRegistry registry;
    registerStartupCommands(registry, StartupCommands{});
    EXPECT_EQ(builtinCommandNames().size(), registry.size());
    for (const std::string_view name : builtinCommandNames()) {
        CommandHandler handler = nullptr;
        EXPECT_TRUE(registry.find(name, handler)) << name;
    }
}

// Two kinds as two places in the checker would make them.
constexpr FindingKind kUnknown{"walk", 1};
constexpr FindingKind kMissing{"walk", 2};

TEST(FindingLogTest, KeepsTheFirstOfEachKindInDocumentOrderAndCountsTheRest) {
    FindingLog log("d.zrk");
    // Made from the end of the document backwards: the kept ones must still be the first lines.
    const int lines = static_cast<int>(kMaxFindingsOfOneKind) + 500;
    for (int line = lines; line >= 1; --line) {
        log.add(kUnknown, Severity::Warning, {line, 3}, "unknown " + std::to_string(line));
    }
    log.add(kUnknown, Severity::Warning, {lines, 3}, "unknown " + std::to_string(lines));  // once more
    log.add(kMissing, Severity::Error, {lines, 9}, "missing");
    const std::vector<Finding> findings = log.take();

    ASSERT_EQ(findings.size(), kMaxFindingsOfOneKind + 2);
    for (std::size_t i = 0; i < kMaxFindingsOfOneKind; ++i) {
        EXPECT_EQ(findings[i].at.line, static_cast<int>(i) + 1);
        EXPECT_EQ(findings[i].message, "unknown " + std::to_string(i + 1));
        EXPECT_EQ(findings[i].file, "d.zrk");
    }
    const Finding& closing = findings[kMaxFindingsOfOneKind];
    EXPECT_EQ(closing.at.line, static_cast<int>(kMaxFindingsOfOneKind));
    EXPECT_EQ(closing.severity, Severity::Warning);
    EXPECT_EQ(closing.more, 500u) << "the finding made twice counts once";
    EXPECT_EQ(closing.message, "... and 500 more warnings like this one, the last on line " +
                                   std::to_string(lines) + " (the checker lists the first " +
                                   std::to_string(kMaxFindingsOfOneKind) + " of each kind)");
    EXPECT_EQ(findings.back().message, "missing") << "a rarer kind is not crowded out";
    EXPECT_EQ(findings.back().severity, Severity::Error);
    EXPECT_TRUE(log.take().empty());
}

TEST(FindingLogTest, BelowTheBoundKeepsEveryFindingOnceInOrder) {
    FindingLog log("d.zrk");
    log.add(kMissing, Severity::Error, {4, 1}, "made first at 4");
    log.add(kUnknown, Severity::Warning, {2, 5}, "at 2");
    log.add(kUnknown, Severity::Warning, {4, 1}, "made later at 4");
    log.add(kMissing, Severity::Error, {4, 1}, "made first at 4");
    log.add(kUnknown, Severity::Warning, {0, 0}, "unplaced");
    const std::vector<Finding> findings = log.take();
    std::vector<std::string> messages;
    for (const Finding& finding : findings) messages.push_back(finding.message);
    EXPECT_EQ(messages, (std::vector<std::string>{"unplaced", "at 2", "made first at 4", "made later at 4"}));
    for (const Finding& finding : findings) EXPECT_EQ(finding.more, 0u);
}

}  // namespace
}  // namespace quintora
