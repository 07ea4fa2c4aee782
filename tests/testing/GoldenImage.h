// Golden-image comparison for drawing tests: a picture is compared with tests/golden/<name>.png within a
// small tolerance per channel.
//
// When the golden file is missing and QUINTORA_UPDATE_GOLDEN=1 is set, the picture becomes the golden file
// and the comparison passes. On a mismatch <name>.actual.png and <name>.diff.png (differing pixels in
// red over a dimmed copy of the golden picture) are written next to the golden file.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "testing/TestImage.h"

namespace quintora::test {

// The folder of the golden files (tests/golden of the source tree).
std::string goldenDirectory();

// Use as EXPECT_TRUE(matchesGolden("scene_clip", image)).
::testing::AssertionResult matchesGolden(const std::string& name, const TestImage& actual, int tolerance = 2);
// The same with the golden files in `directory` (the helper's own tests use a temporary one).
::testing::AssertionResult matchesGoldenIn(const std::string& directory, const std::string& name,
                                           const TestImage& actual, int tolerance = 2);

}  // namespace quintora::test
