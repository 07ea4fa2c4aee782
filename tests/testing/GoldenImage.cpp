// Comparing a picture with its golden file, and writing what a failure needs to be looked at.
#include "testing/GoldenImage.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace quintora::test {

namespace {

// Compares a drawn picture with a stored PNG and turns the outcome into a googletest result.
// matchesGolden only supplies the default folder; matchesGoldenIn does the work. It creates or
// reports a missing golden file, reports unequal sizes without a pixel pass, and otherwise holds
// the largest channel difference of each pixel against the tolerance. A failed comparison leaves
// pictures on disk for inspection.
int channelDifference(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Both bytes become int before the subtraction, since unsigned values would wrap below
        // zero. 0xFF102030 against 0xFF122030 gives 2, which still passes the default tolerance.
        const int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        worst = std::max(worst, d);
    }
    return worst;
}

bool updateRequested() {
    const char* value = std::getenv("QUINTORA_UPDATE_GOLDEN");
    return value && std::string(value) == "1";
}

}  // namespace

std::string goldenDirectory() {
    return QUINTORA_GOLDEN_DIR;
}

::testing::AssertionResult matchesGolden(const std::string& name, const TestImage& actual, int tolerance) {
    return matchesGoldenIn(goldenDirectory(), name, actual, tolerance);
}

::testing::AssertionResult matchesGoldenIn(const std::string& directory, const std::string& name,
                                           const TestImage& actual, int tolerance) {
    namespace fs = std::filesystem;
    const fs::path golden = fs::path(directory) / (name + ".png");
    const fs::path actualPath = fs::path(directory) / (name + ".actual.png");
    const fs::path diffPath = fs::path(directory) / (name + ".diff.png");

    // The update variable matters only inside this branch: an existing golden file is compared and
    // not overwritten, so renewing one means deleting it first.
    if (!fs::exists(golden)) {
        if (!updateRequested()) {
            return ::testing::AssertionFailure()
                   << "golden image " << golden.string()
                   << " is missing; run with QUINTORA_UPDATE_GOLDEN=1 to create it";
        }
        // An error here can be ignored because savePng then fails to write and reports the
        // problem.
        std::error_code ignored;
        fs::create_directories(golden.parent_path(), ignored);
        if (!savePng(actual, golden.string())) {
            return ::testing::AssertionFailure() << "could not write golden image " << golden.string();
        }
        return ::testing::AssertionSuccess() << "wrote golden image " << golden.string();
    }

    // A golden file that cannot be decoded loads as 0 x 0, so for a non-empty picture it shows up
    // as a size mismatch.
    const TestImage expected = loadImage(golden.string());
    std::ostringstream problem;
    long differing = 0;
    int worst = 0;
    int firstX = -1;
    int firstY = -1;
    TestImage diff;
    if (expected.width != actual.width || expected.height != actual.height) {
        problem << "size " << actual.width << "x" << actual.height << " differs from the golden "
                << expected.width << "x" << expected.height;
    } else {
        diff = TestImage(actual.width, actual.height);
        for (int y = 0; y < actual.height; ++y) {
            for (int x = 0; x < actual.width; ++x) {
                const int d = channelDifference(actual.at(x, y), expected.at(x, y));
                const std::uint32_t g = expected.at(x, y);
                // Dimmed golden picture underneath, so the red marks can be placed.
                const std::uint32_t dim = 0xFF000000 | ((g >> 2) & 0x3F3F3F);
                // dim holds each colour channel divided by four; its mask removes bits shifted in
                // from the neighbouring channel, so 0xFF804020 becomes 0xFF201008.
                diff.at(x, y) = d > tolerance ? 0xFFFF0000 : dim;
                if (d > tolerance) {
                    if (differing++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
                }
                worst = std::max(worst, d);
            }
        }
        if (differing == 0) return ::testing::AssertionSuccess();
        problem << differing << " pixels differ by more than " << tolerance << " (worst " << worst
                << "), the first at (" << firstX << ", " << firstY << ")";
    }
    savePng(actual, actualPath.string());
    // After a size mismatch diff is still empty, so no diff picture is written or named in the
    // message.
    if (diff.width > 0) savePng(diff, diffPath.string());
    return ::testing::AssertionFailure() << name << ": " << problem.str() << "; see " << actualPath.string()
                                         << (diff.width > 0 ? " and " + diffPath.string() : std::string());
}

}  // namespace quintora::test
