// The golden-image helper against a temporary golden folder: missing files, updates, tolerance, and what a
// mismatch leaves behind.
#include "testing/GoldenImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace quintora::test {
namespace {

// Each test works in a temporary folder of its own, with the update variable unset at the start
// and the folder removed at the end. Tests create their golden file by setting the variable for
// one call of matchesGoldenIn, then unset it and compare against that file. The environment
// belongs to the whole process, so a variable left set would reach later tests; both SetUp and
// TearDown clear it.
class GoldenImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("quintora-golden-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left by a run that never reached TearDown would make a golden file exist where a
        // test expects none.
        std::filesystem::remove_all(dir_);
        unsetenv("QUINTORA_UPDATE_GOLDEN");
    }
    void TearDown() override {
        unsetenv("QUINTORA_UPDATE_GOLDEN");
        std::filesystem::remove_all(dir_);
    }
    std::string dir() const { return dir_.string(); }
    static TestImage picture() {
        TestImage image(6, 4, 0xFF204060);
        // One pixel has alpha 0x80, so writing and reading the file must keep translucent colours
        // exactly for the picture to match itself.
        image.at(2, 1) = 0x80FF0000;
        return image;
    }

    std::filesystem::path dir_;
};

TEST_F(GoldenImageTest, MissingGoldenFailsUnlessAnUpdateIsAsked) {
    const auto missing = matchesGoldenIn(dir(), "sample", picture());
    EXPECT_FALSE(missing);
    EXPECT_NE(std::string(missing.message()).find("QUINTORA_UPDATE_GOLDEN=1"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "sample.png"));

    setenv("QUINTORA_UPDATE_GOLDEN", "1", 1);
    EXPECT_TRUE(matchesGoldenIn(dir(), "sample", picture()));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "sample.png"));
    unsetenv("QUINTORA_UPDATE_GOLDEN");
    EXPECT_TRUE(matchesGoldenIn(dir(), "sample", picture())) << "the written file matches what was drawn";
}

TEST_F(GoldenImageTest, DifferencesWithinTheToleranceMatchAndOthersLeaveActualAndDiff) {
    setenv("QUINTORA_UPDATE_GOLDEN", "1", 1);
    ASSERT_TRUE(matchesGoldenIn(dir(), "sample", picture()));
    unsetenv("QUINTORA_UPDATE_GOLDEN");

    TestImage close = picture();
    // Red, green and blue each differ by 2 (0x20 to 0x22 and so on), which is exactly the
    // tolerance and must still match.
    close.at(0, 0) = 0xFF224262;
    EXPECT_TRUE(matchesGoldenIn(dir(), "sample", close, 2));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "sample.actual.png"));

    TestImage off = picture();
    // Green goes from 0x40 to 0x50, a difference of 16 against a tolerance of 2, in the last pixel
    // of the 6 x 4 picture.
    off.at(5, 3) = 0xFF205060;
    const auto result = matchesGoldenIn(dir(), "sample", off, 2);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("(5, 3)"), std::string::npos) << result.message();
    ASSERT_TRUE(std::filesystem::exists(dir_ / "sample.actual.png"));
    ASSERT_TRUE(std::filesystem::exists(dir_ / "sample.diff.png"));
    EXPECT_EQ(loadImage((dir_ / "sample.actual.png").string()).pixels, off.pixels);
    // The diff picture marks the differing pixel in opaque red.
    EXPECT_EQ(loadImage((dir_ / "sample.diff.png").string()).at(5, 3), 0xFFFF0000u);

    // Even an update request does not overwrite an existing golden file.
    setenv("QUINTORA_UPDATE_GOLDEN", "1", 1);
    // The size differs from the 6 x 4 golden file, so this cannot match. The variable is still set
    // when the test ends and TearDown clears it.
    EXPECT_FALSE(matchesGoldenIn(dir(), "sample", TestImage(3, 3, 0xFFFFFFFF)));
}

}  // namespace
}  // namespace quintora::test
