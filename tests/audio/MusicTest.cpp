// The three sound-object kinds over the offline mixer: their load and cleanup lines, the play/pause
// rules of modules and streams, and the playbacks of a sample.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "AudioTestSupport.h"
#include "audio/MusicModule.h"
#include "audio/MusicStream.h"
#include "audio/SoundSample.h"

namespace quintora::testing {
namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

// Checks modules, streams and samples by driving them with Play, SetPosition and the other
// setters, then rendering a chosen number of seconds and measuring the result as rms, peak or zero
// crossings. Time moves on only through render, so each position or end of play follows from the
// seconds rendered so far in that test. The expected numbers rest on the fixtures: the module
// lasts 0.6 s in three orders, tone.wav lasts 0.5 s, and one playback of the blip peaks at 0.1.
// Changing a fixture or a render length shifts the later expectations of the same test.
class MusicTest : public OfflineSound {};

// Swallows the lines printed while loading, for tests that do not check them. googletest allows
// one stdout capture at a time, so this must not be called while another capture is open.
template <typename Kind>
std::unique_ptr<Kind> quietly(const std::string& path) {
    CaptureStdout();
    auto object = std::make_unique<Kind>(path);
    GetCapturedStdout();
    return object;
}

// Runs one table over the three kinds, each time with a file that loads and one that does not. A
// failed object still exists, keeps its name and answers calls, so callers can hold it without a
// null check.
TEST_F(MusicTest, EachKindPrintsItsLinesAndAFailedOneRefusesEverything) {
    struct Row {
        const char* kind;
        std::function<std::unique_ptr<SoundChannel>(const std::string&)> make;
        std::string loadedLines, failedLines, cleanupLine;
        bool pauseOfNothing;  // what Play(false) gives on an object that did not load
    };
    const std::string good = fixture("three.mod");
    const std::string stream = fixture("tone.ogg");
    const std::string sample = fixture("blip.wav");
    const std::string bad = fixture("notaudio.txt");
    const std::vector<Row> rows = {
        {"module", [](const std::string& p) { return std::make_unique<MusicModule>(p); },
         "Loading " + good + "\n", "Loading " + bad + "\nError: Loading " + bad + "\n", "music cleanup\n",
         true},
        {"stream", [](const std::string& p) { return std::make_unique<MusicStream>(p); },
         "Loading " + stream + "\n", "Loading " + bad + "\nError: Loading " + bad + "\n", "mstream cleanup\n",
         true},
        {"sample", [](const std::string& p) { return std::make_unique<SoundSample>(p); }, "",
         "Error: " + bad + "\n", "sfx cleanup\n", false},
    };
    // Matched to rows by index, so both lists must keep the order module, stream, sample.
    const std::vector<std::string> goodFiles = {good, stream, sample};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.kind);
        CaptureStdout();
        auto loaded = row.make(goodFiles[i]);
        EXPECT_EQ(GetCapturedStdout(), row.loadedLines);
        EXPECT_TRUE(loaded->IsLoaded());
        EXPECT_EQ(loaded->GetName(), goodFiles[i]);

        CaptureStdout();
        auto failed = row.make(bad);
        EXPECT_EQ(GetCapturedStdout(), row.failedLines);
        EXPECT_FALSE(failed->IsLoaded());
        EXPECT_EQ(failed->GetName(), bad);
        EXPECT_FALSE(failed->Play(true));
        EXPECT_EQ(failed->Play(false), row.pauseOfNothing);
        EXPECT_FALSE(failed->IsPlaying());
        EXPECT_FALSE(failed->SetPosition(0.0f));
        EXPECT_EQ(failed->GetPosition(), 0.0f);

        // Both objects go inside one capture. The line is expected twice, which shows that the
        // failed object prints its cleanup line as well.
        CaptureStdout();
        failed.reset();
        loaded.reset();
        EXPECT_EQ(GetCapturedStdout(), row.cleanupLine + row.cleanupLine);
    }
}

// The two kinds report volume on different scales. A module gives the level divided by 255, so 192
// reads as about 0.753. A stream gives back the last factor set, and 255 before any was set, so
// its getter cannot be used to read the loading level.
TEST_F(MusicTest, MusicLoadsAtVolume192AndReportsItInItsOwnWay) {
    auto module = quietly<MusicModule>(fixture("three.mod"));
    auto stream = quietly<MusicStream>(fixture("tone.ogg"));
    EXPECT_FLOAT_EQ(module->GetVolume(), 192.0f / 255.0f);
    EXPECT_FLOAT_EQ(stream->GetVolume(), 255.0f) << "a stream reports the factor it remembers";
    EXPECT_TRUE(module->GetLoop());
    EXPECT_TRUE(stream->GetLoop());
    ASSERT_TRUE(module->SetVolume(1.0f));
    EXPECT_FLOAT_EQ(module->GetVolume(), 1.0f) << "256 is taken as the full 255";
    ASSERT_TRUE(stream->SetVolume(0.5f));
    EXPECT_FLOAT_EQ(stream->GetVolume(), 0.5f);
    // The module accepts a pan and returns true, yet GetPan still gives 0, so success here does
    // not mean that the value can be read back.
    EXPECT_TRUE(module->SetPan(0.7f));
    EXPECT_EQ(module->GetPan(), 0.0f);
}

TEST_F(MusicTest, AModulePausesResumesAndRestartsFromItsBeginningOnceEnded) {
    auto module = quietly<MusicModule>(fixture("three.mod"));
    ASSERT_TRUE(module->SetLoop(false));
    EXPECT_TRUE(module->Play(false)) << "pausing a stopped module does nothing and succeeds";
    EXPECT_FALSE(module->IsPlaying());

    ASSERT_TRUE(module->Play(true));
    EXPECT_GT(render(0.3).rms(), 0.05);
    // After 0.3 s of the 0.6 s module the second of three orders is playing. Position counts whole
    // orders, so it reads 1/3 and not 1/2.
    EXPECT_FLOAT_EQ(module->GetPosition(), 1.0f / 3.0f);
    ASSERT_TRUE(module->Play(true)) << "playing on";
    EXPECT_FLOAT_EQ(module->GetPosition(), 1.0f / 3.0f) << "without a jump";
    ASSERT_TRUE(module->Play(false));
    EXPECT_EQ(render(0.1).peak(), 0.0);
    ASSERT_TRUE(module->Play(true));
    // 0.3 s were played before the pause, and 0.4 s more passes the end at 0.6 s. The silent 0.1 s
    // between does not count.
    render(0.4);
    EXPECT_FALSE(module->IsPlaying()) << "played to its end";

    ASSERT_TRUE(module->Play(true));
    EXPECT_EQ(module->GetPosition(), 0.0f);
    EXPECT_GT(render(0.1).rms(), 0.05);

    ASSERT_TRUE(module->SetPosition(0.7f));  // order trunc(3 x 0.7) = 2
    render(0.05);
    EXPECT_FLOAT_EQ(module->GetPosition(), 2.0f / 3.0f);
    EXPECT_EQ(module->GetTime(), 0.0f) << "whole seconds";

    ASSERT_TRUE(module->SetSpeed(2.0f));
    EXPECT_EQ(module->GetSpeed(), 2.0f);
    ASSERT_TRUE(module->SetPosition(0.0f));
    render(0.32);
    EXPECT_FALSE(module->IsPlaying()) << "at double speed the 0.6 s module is over after 0.3 s";
}

// Unlike a module, an ended stream does not restart by itself: Play(true) returns true but gives
// silence and IsPlaying stays false. SetPosition(0) has to come first.
TEST_F(MusicTest, AStreamThatEndedStaysThereUntilRewound) {
    auto stream = quietly<MusicStream>(fixture("tone.wav"));
    ASSERT_TRUE(stream->SetLoop(false));
    EXPECT_TRUE(stream->Play(false));
    ASSERT_TRUE(stream->Play(true));
    render(0.25);
    // Stream position is a fraction of the length, so 0.25 s of 0.5 s gives 0.5, while GetTime
    // gives the seconds themselves.
    EXPECT_NEAR(stream->GetPosition(), 0.5f, 1e-6);
    EXPECT_NEAR(stream->GetTime(), 0.25f, 1e-6);
    render(0.3);
    EXPECT_FALSE(stream->IsPlaying());

    ASSERT_TRUE(stream->Play(true));
    EXPECT_EQ(render(0.1).peak(), 0.0);
    EXPECT_FALSE(stream->IsPlaying());

    ASSERT_TRUE(stream->SetPosition(0.0f));
    ASSERT_TRUE(stream->Play(true));
    EXPECT_GT(render(0.1).rms(), 0.2);
}

TEST_F(MusicTest, StreamSpeedAndPanFollowTheirFactors) {
    auto stream = quietly<MusicStream>(fixture("long.wav"));
    ASSERT_TRUE(stream->Play(true));
    render(0.05);
    // Crossings in a fixed 0.2 s window stand for pitch: at double speed the same window holds
    // twice as many, give or take two.
    const int normal = render(0.2).zeroCrossings();
    ASSERT_TRUE(stream->SetSpeed(2.0f));
    EXPECT_NEAR(render(0.2).zeroCrossings(), 2 * normal, 2);
    ASSERT_TRUE(stream->SetSpeed(1.0f)) << "relative to the file's rate, not the last speed";
    EXPECT_NEAR(render(0.2).zeroCrossings(), normal, 2);

    struct Row {
        float pan, reported;
        bool leftSilent, rightSilent;
    };
    // The reported pan is 128 + 128 x factor, so -1, 0 and 1 read back as 0, 128 and 256. At
    // either end the opposite side must be wholly silent.
    for (const Row& row :
         {Row{0.0f, 128.0f, false, false}, Row{-1.0f, 0.0f, false, true}, Row{1.0f, 256.0f, true, false}}) {
        SCOPED_TRACE(row.pan);
        ASSERT_TRUE(stream->SetPan(row.pan));
        EXPECT_FLOAT_EQ(stream->GetPan(), row.reported);
        const Rendered out = render(0.05);
        double left = 0, right = 0;
        // Samples are interleaved, left then right. Summing absolute values keeps positive and
        // negative samples from cancelling, so a sum of 0 means that every sample on that side was
        // 0.
        for (std::size_t i = 0; i < out.frames(); ++i) {
            left += std::fabs(out.samples[i * 2]);
            right += std::fabs(out.samples[i * 2 + 1]);
        }
        EXPECT_EQ(left == 0, row.leftSilent);
        EXPECT_EQ(right == 0, row.rightSilent);
    }
}

TEST_F(MusicTest, FiveQuickPlaysOfASampleGiveFourTogetherThenOneFromTheStart) {
    auto sample = quietly<SoundSample>(fixture("blip.wav"));
    EXPECT_FALSE(sample->IsPlaying());
    EXPECT_EQ(sample->GetPosition(), 0.0f);
    EXPECT_FALSE(sample->Play(false)) << "nothing to pause yet";
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(sample->Play(true));
    // Four playbacks started together add up: 4 x 0.1 = 0.4. After the fifth Play the peak falls
    // to 0.1, so the earlier four no longer sound.
    EXPECT_NEAR(render(0.03).peak(), 0.4, 0.01);

    ASSERT_TRUE(sample->Play(true)) << "the fifth";
    EXPECT_EQ(sample->GetPosition(), 0.0f);
    EXPECT_NEAR(render(0.03).peak(), 0.1, 0.005) << "alone";
    render(0.1);
    EXPECT_FALSE(sample->IsPlaying());

    ASSERT_TRUE(sample->Play(true));
    EXPECT_EQ(render(0.03).peak(), 0.0) << "an ended playback resumes at its end";
    ASSERT_TRUE(sample->SetPosition(0.0f));
    ASSERT_TRUE(sample->Play(true));
    EXPECT_NEAR(render(0.03).peak(), 0.1, 0.005);
    ASSERT_TRUE(sample->Stop());
    EXPECT_EQ(render(0.03).peak(), 0.0);
}

TEST_F(MusicTest, SampleAttributesActOnTheLatestPlayback) {
    auto sample = quietly<SoundSample>(fixture("blip.wav"));
    EXPECT_FALSE(sample->SetVolume(0.5f)) << "no playback yet";
    EXPECT_FLOAT_EQ(sample->GetVolume(), 255.0f);
    ASSERT_TRUE(sample->Play(true));
    ASSERT_TRUE(sample->SetSpeed(2.0f));
    const Rendered out = render(0.04);
    // At double speed the tone is 882 Hz with two crossings a cycle, so 0.03 s holds about 52.9
    // and counts from 51 to 54 pass.
    EXPECT_NEAR(out.zeroCrossings(framesOf(0.01), framesOf(0.04)), 2 * 882 * 0.03, 2);
    // Time is measured in the sample and not in the output: 0.04 s rendered at speed 2 uses up
    // 0.08 s.
    EXPECT_NEAR(sample->GetTime(), 0.08f, 1e-3);
    ASSERT_TRUE(sample->SetVolume(0.5f));
    EXPECT_NEAR(render(0.005).peak(), 0.05, 0.002);
}

}  // namespace
}  // namespace quintora::testing
