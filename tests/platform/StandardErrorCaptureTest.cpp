// Standard error captured at the descriptor, as the libraries write to it: through C stdio and through
// write(2) alike, nested captures each with their own lines, and standard error itself unchanged after.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/StandardErrorCapture.h"
#include "testing/ScratchStream.h"

namespace quintora {
namespace {

using Lines = std::vector<std::string>;

TEST(StandardErrorCaptureTest, TakesWhatIsPrintedALineEach) {
    StandardErrorCapture outer;
    std::fprintf(stderr, "libpng warning: one\n");
    {
        StandardErrorCapture inner;
        const char raw[] = "libpng error: two\r\n\n";
        ASSERT_EQ(::write(STDERR_FILENO, raw, sizeof raw - 1), static_cast<ssize_t>(sizeof raw - 1));
        std::fputs("three, without a line end", stderr);
        EXPECT_EQ(inner.finish(), (Lines{"libpng error: two", "three, without a line end"}));
        EXPECT_EQ(inner.finish(), Lines{});
    }
    std::fprintf(stderr, "four\n");
    EXPECT_EQ(outer.finish(), (Lines{"libpng warning: one", "four"}));
}

TEST(StandardErrorCaptureTest, StandardErrorWritesWhereItDidBeforeOnceFinished) {
    // Standard error pointed at a file of the test's own for the while, so that what reaches it can be read.
    std::FILE* file = test::scratchStream();
    ASSERT_NE(file, nullptr);
    std::fflush(stderr);
    const int original = ::dup(STDERR_FILENO);
    ASSERT_EQ(::dup2(::fileno(file), STDERR_FILENO), STDERR_FILENO);
    std::fprintf(stderr, "before\n");
    {
        StandardErrorCapture capture;
        std::fprintf(stderr, "held back\n");
    }  // ended by its destructor
    std::fprintf(stderr, "after\n");
    std::fflush(stderr);
    ::dup2(original, STDERR_FILENO);
    ::close(original);
    std::rewind(file);
    char text[64] = {};
    const std::size_t got = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    EXPECT_EQ(std::string(text, got), "before\nafter\n");
}

}  // namespace
}  // namespace quintora
