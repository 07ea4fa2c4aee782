// The mixer on its own, rendered offline: every stream format, the channel states, volume, rate,
// positions, the end of a stream, and the playback limit of samples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>

#include "AudioTestSupport.h"
#include "SoundFile.h"
#include "audio/Mixer.h"

namespace quintora::testing {
namespace {

using State = Mixer::State;

// Gives each test a mixer of its own, so no handle, volume or position carries over. A test loads
// a fixture, gets a handle (0 when loading failed), changes the channel and renders; time passes
// only inside render(), so the order and length of the renders decide where a stream stands.
// Positions and lengths are bytes of decoded 16-bit sound, four to a stereo frame, which is why
// expected positions read framesOf(seconds) * 4. Levels and sign changes then show what was
// actually heard.
class MixerTest : public ::testing::Test {
  protected:
    std::unique_ptr<Mixer> mixer = Mixer::createOffline();
    Rendered render(double seconds) { return testing::render(*mixer, seconds); }
};

// 441 Hz gives 882 sign changes a second.
constexpr double kCrossingsPerSecond = 882.0;

// Every sound file format the player takes, mp3 as well on every build: lossy encoders pad their ends.
struct FormatRow {
    const char* file;
    std::uint64_t minLength, maxLength;  // bytes
};
const FormatRow kFormatRows[] = {{"tone.wav", 88200, 88200},
                                 {"tone.flac", 88200, 88200},
                                 {"tone.ogg", 88200, 88200},
                                 {"tone.mp3", 88200, 88200 + 4 * 4608}};

// Plays channel `h` from its start and expects the fixtures' tone: past the fade-in and any encoder delay,
// a tenth of a second of 441 Hz at half level.
void expectTheTone(Mixer& mixer, Mixer::Handle h) {
    ASSERT_TRUE(mixer.play(h, false));
    const Rendered out = render(mixer, 0.3);
    const std::size_t from = framesOf(0.1);
    EXPECT_NEAR(out.zeroCrossings(from, from + framesOf(0.1)), kCrossingsPerSecond / 10, 2);
    EXPECT_NEAR(out.rms(from, from + framesOf(0.1)), 0.5 / std::sqrt(2.0), 0.01);
}

TEST_F(MixerTest, EveryStreamFormatDecodesToItsToneAtItsOwnRate) {
    for (const FormatRow& row : kFormatRows) {
        SCOPED_TRACE(row.file);
        const Mixer::Handle h = mixer->createStream(fixture(row.file));
        ASSERT_NE(h, 0u);
        const auto info = mixer->channelInfo(h);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->frequency, 44100);
        EXPECT_EQ(info->channels, 2);
        EXPECT_GE(*mixer->length(h), row.minLength);
        EXPECT_LE(*mixer->length(h), row.maxLength);
        EXPECT_NEAR(*mixer->bytesToSeconds(h, 176400), 1.0, 1e-9);
        expectTheTone(*mixer, h);
        mixer->free(h);
    }
}

TEST_F(MixerTest, EveryFormatPlaysAsAnEffectToo) {
    for (const FormatRow& row : kFormatRows) {
        SCOPED_TRACE(row.file);
        const Mixer::Handle sample = mixer->loadSample(fixture(row.file), 1);
        ASSERT_NE(sample, 0u);
        const Mixer::Handle h = mixer->sampleChannel(sample);
        ASSERT_NE(h, 0u);
        expectTheTone(*mixer, h);
        mixer->free(sample);
    }
}

TEST_F(MixerTest, StatesDecideWhatIsHeardAndPauseKeepsThePosition) {
    const Mixer::Handle h = mixer->createStream(fixture("long.ogg"));
    ASSERT_NE(h, 0u);
    EXPECT_EQ(mixer->state(h), State::Stopped);
    EXPECT_EQ(render(0.1).peak(), 0.0);
    EXPECT_FALSE(mixer->pause(h)) << "a stopped channel cannot pause";

    ASSERT_TRUE(mixer->play(h, false));
    EXPECT_GT(render(0.25).rms(), 0.3);
    ASSERT_TRUE(mixer->pause(h));
    EXPECT_EQ(mixer->state(h), State::Paused);
    const std::uint64_t pausedAt = *mixer->position(h);
    // The position counts what was rendered: 11,025 frames, or 44,100 bytes.
    EXPECT_EQ(pausedAt, framesOf(0.25) * 4);
    EXPECT_EQ(render(0.2).peak(), 0.0);
    EXPECT_EQ(*mixer->position(h), pausedAt);

    ASSERT_TRUE(mixer->play(h, false));
    const Rendered resumed = render(0.1);
    // The pause fell after 110 and a quarter cycles, at the crest of the tone, so the very first
    // frame is loud unless a fade-in hides it.
    EXPECT_EQ(resumed.firstSound(), 0u) << "resuming does not start with the fade-in again";
    EXPECT_GT(resumed.rms(), 0.3);
    EXPECT_EQ(*mixer->position(h), pausedAt + framesOf(0.1) * 4);

    ASSERT_TRUE(mixer->stop(h));
    EXPECT_EQ(render(0.05).peak(), 0.0);
    EXPECT_FALSE(mixer->play(0, false));
    // A handle that was never given out reads as stopped instead of failing.
    EXPECT_EQ(mixer->state(12345), State::Stopped);
}

TEST_F(MixerTest, AStreamThatEndedRestartsOnlyWhenAskedAndALoopingOneGoesOn) {
    const Mixer::Handle h = mixer->createStream(fixture("tone.wav"));
    ASSERT_TRUE(mixer->setLoop(h, false));
    ASSERT_TRUE(mixer->play(h, false));
    // Longer than the half second of the file, so the end falls inside this render.
    const Rendered played = render(0.6);
    EXPECT_EQ(mixer->state(h), State::Stopped);
    EXPECT_EQ(*mixer->position(h), *mixer->length(h));
    EXPECT_EQ(played.rms(framesOf(0.51)), 0.0);

    // Without the restart flag, play goes on from the current position, which is still the end, so
    // the channel stops again without a sound.
    ASSERT_TRUE(mixer->play(h, false));
    EXPECT_EQ(render(0.1).peak(), 0.0) << "resumed at its end";
    EXPECT_EQ(mixer->state(h), State::Stopped);

    ASSERT_TRUE(mixer->play(h, true));
    EXPECT_GT(render(0.1).rms(), 0.3);
    // Counted from the start of the file, which shows that the restart flag moved the position
    // back to zero.
    EXPECT_EQ(*mixer->position(h), framesOf(0.1) * 4);

    ASSERT_TRUE(mixer->setLoop(h, true));
    const Rendered looped = render(1.0);
    EXPECT_EQ(mixer->state(h), State::Playing);
    // The stream stood at 0.1 s, so it wraps after 0.4 s of this render and again after 0.9 s. The
    // measured window lies wholly in the second pass.
    EXPECT_GT(looped.rms(framesOf(0.5), framesOf(0.9)), 0.3) << "a looping stream starts over";
}

TEST_F(MixerTest, VolumeScalesTheLevelAndFrequencyTheRate) {
    const Mixer::Handle h = mixer->createStream(fixture("long.wav"));
    ASSERT_TRUE(mixer->play(h, false));
    // Thrown away: it carries the fade-in, which would lower the level the later ones are compared
    // with.
    render(0.05);
    const double full = render(0.2).rms();
    ASSERT_TRUE(mixer->setVolume(h, 192));
    EXPECT_EQ(*mixer->volume(h), 192);
    // The volume scales the samples linearly over 0 to 255, so 192 leaves about 0.753 of the
    // level.
    EXPECT_NEAR(render(0.2).rms() / full, 192.0 / 255.0, 0.002);
    ASSERT_TRUE(mixer->setVolume(h, 256));
    EXPECT_EQ(*mixer->volume(h), 255) << "above the maximum counts as the maximum";
    ASSERT_TRUE(mixer->setVolume(h, 0));
    EXPECT_EQ(render(0.05).peak(), 0.0);
    ASSERT_TRUE(mixer->setVolume(h, 255));

    const Rendered normal = render(0.2);
    ASSERT_TRUE(mixer->setFrequency(h, 88200));
    const std::uint64_t before = *mixer->position(h);
    const Rendered doubled = render(0.2);
    EXPECT_NEAR(doubled.zeroCrossings(), 2 * normal.zeroCrossings(), 2);
    // 0.2 s of output at twice the rate takes 0.4 s of source. All renders of this test together
    // use 1.1 s of the two-second file, so its end never comes into play.
    EXPECT_EQ(*mixer->position(h) - before, framesOf(0.4) * 4) << "twice the source consumed";
    // A rate of zero is refused.
    EXPECT_FALSE(mixer->setFrequency(h, 0));
}

TEST_F(MixerTest, PanMovesTheSoundBetweenTheSides) {
    const Mixer::Handle h = mixer->createStream(fixture("long.wav"));
    ASSERT_TRUE(mixer->play(h, false));
    render(0.05);
    for (int pan : {-100, 0, 100}) {
        SCOPED_TRACE(pan);
        ASSERT_TRUE(mixer->setPan(h, pan));
        const Rendered out = render(0.1);
        double left = 0, right = 0;
        for (std::size_t i = 0; i < out.frames(); ++i) {
            left += std::fabs(out.samples[i * 2]);
            right += std::fabs(out.samples[i * 2 + 1]);
        }
        // At full pan the far side must be exactly silent, not just quiet, and neither side may be
        // silent at any other setting.
        EXPECT_EQ(left == 0, pan == 100);
        EXPECT_EQ(right == 0, pan == -100);
        if (pan == 0) {
            // The tolerance is relative to the sum, since thousands of samples are added up on
            // each side.
            EXPECT_NEAR(left, right, left * 1e-6);
        }
    }
}

TEST_F(MixerTest, SeekingLandsExactlyInEveryStreamFormat) {
    for (const char* file : {"long.ogg", "long.wav"}) {
        SCOPED_TRACE(file);
        const Mixer::Handle h = mixer->createStream(fixture(file));
        const std::uint64_t length = *mixer->length(h);
        // The middle is one second in, after exactly 441 cycles, where the sine passes through
        // zero.
        ASSERT_TRUE(mixer->setPosition(h, length / 2));
        EXPECT_EQ(*mixer->position(h), length / 2);
        ASSERT_TRUE(mixer->play(h, false));
        const Rendered out = render(0.1);
        // Frame 0 may therefore be silent, but frame 1 is already near 0.03, far above the
        // threshold.
        EXPECT_LT(out.firstSound(), 2u) << "mid-tone (a zero crossing at most), not the fade-in";
        EXPECT_EQ(*mixer->position(h), length / 2 + framesOf(0.1) * 4);
        // Near the end, where a coarse seek would land wrong.
        const std::uint64_t nearEnd = length - framesOf(0.05) * 4;
        // Seeks while the channel is playing; the next render goes on from the new place without
        // another play.
        ASSERT_TRUE(mixer->setPosition(h, nearEnd));
        // With looping off, what follows the last 0.05 s is silence instead of the start of the
        // file, so the next render shows where the end lies.
        ASSERT_TRUE(mixer->setLoop(h, false));
        const Rendered tail = render(0.1);
        EXPECT_GT(tail.rms(0, framesOf(0.04)), 0.01);
        // One frame of slack after the 2,205 that were left, then exact silence.
        EXPECT_EQ(tail.rms(framesOf(0.05) + 1), 0.0);
        // One frame past the length is refused.
        EXPECT_FALSE(mixer->setPosition(h, length + 4)) << "beyond the end";
        mixer->free(h);
    }
}

TEST_F(MixerTest, ASampleHasAtMostItsPlaybacksBusyAndReusesStoppedOnes) {
    // The second argument is the most playbacks the sample may have at once.
    const Mixer::Handle sample = mixer->loadSample(fixture("blip.wav"), 4);
    ASSERT_NE(sample, 0u);
    const auto info = mixer->sampleInfo(sample);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->frequency, 44100);
    EXPECT_EQ(info->volume, 255);
    std::vector<Mixer::Handle> playbacks;
    for (int i = 0; i < 4; ++i) {
        playbacks.push_back(mixer->sampleChannel(sample));
        ASSERT_NE(playbacks.back(), 0u);
        // Each is started before the next is asked for, since a stopped playback could be handed
        // out again.
        ASSERT_TRUE(mixer->play(playbacks.back(), false));
    }
    EXPECT_EQ(mixer->sampleChannel(sample), 0u) << "four are busy";
    // All four start in the same render and so stay in phase: 4 times 0.1 gives a peak of 0.4.
    EXPECT_NEAR(render(0.05).peak(), 0.4, 0.01) << "four in step add up";

    ASSERT_TRUE(mixer->sampleStop(sample));
    for (Mixer::Handle h : playbacks) EXPECT_EQ(mixer->state(h), State::Stopped);
    const Mixer::Handle reused = mixer->sampleChannel(sample);
    EXPECT_NE(reused, 0u);
    // Handing out a playback does not start it; that takes a call to play.
    EXPECT_EQ(mixer->state(playbacks.front()), State::Stopped);
    // Playbacks belong to the sample and cannot be freed singly. Freeing the sample ends them all,
    // so the old handle no longer plays.
    EXPECT_FALSE(mixer->free(reused)) << "a playback goes with its sample";
    EXPECT_TRUE(mixer->free(sample));
    EXPECT_FALSE(mixer->play(reused, false));
}

TEST_F(MixerTest, ModulesReportAndSeekTheirOrders) {
    const Mixer::Handle h = mixer->loadModule(fixture("three.mod"));
    ASSERT_NE(h, 0u);
    EXPECT_EQ(*mixer->moduleOrders(h), 3);
    // Three orders of 0.2 s each, counted in the same 4-byte frames as a stream.
    EXPECT_EQ(*mixer->length(h), framesOf(0.6) * 4);
    EXPECT_EQ(mixer->channelInfo(h)->frequency, 44100);
    ASSERT_TRUE(mixer->seekOrder(h, 2));
    // Orders count from 0, so order 2 begins after two of them, at 0.4 s, and order 3 does not
    // exist.
    EXPECT_EQ(*mixer->position(h), framesOf(0.4) * 4);
    EXPECT_FALSE(mixer->seekOrder(h, 3));
    // Byte positions seek a module too (outside the mixer's lock, under the module's own).
    ASSERT_TRUE(mixer->setPosition(h, framesOf(0.2) * 4));
    EXPECT_EQ(*mixer->position(h), framesOf(0.2) * 4);
    EXPECT_FALSE(mixer->setPosition(h, framesOf(0.7) * 4)) << "past the end";
    // The byte seek above left the module at order 1, so it is put back to the last order for the
    // playback below.
    ASSERT_TRUE(mixer->seekOrder(h, 2));
    // A stream has no orders, so the answer is an empty optional, not zero.
    EXPECT_FALSE(mixer->moduleOrders(mixer->createStream(fixture("tone.wav"))));
    ASSERT_TRUE(mixer->setLoop(h, false));
    ASSERT_TRUE(mixer->play(h, false));
    // Only 0.2 s remain from order 2, so the module ends inside this render.
    const Rendered out = render(0.3);
    EXPECT_GT(out.rms(0, framesOf(0.15)), 0.05);
    EXPECT_EQ(mixer->state(h), State::Stopped) << "the last order has played";
}

TEST_F(MixerTest, FilesThatAreNoSoundDoNotLoad) {
    // One path holds text and the other does not exist; both must give handle 0 from every loader.
    for (const std::string& path : {fixture("notaudio.txt"), fixture("notaudio.txt") + ".missing"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(mixer->loadModule(path), 0u);
        EXPECT_EQ(mixer->createStream(path), 0u);
        EXPECT_EQ(mixer->loadSample(path, 4), 0u);
    }
    EXPECT_EQ(mixer->loadModule(fixture("tone.wav")), 0u) << "a wave file is no module";
}

// A wave file with the header fields given and a few frames of silence.
std::string claimingWave(const std::string& name, std::uint32_t rate, std::uint16_t channels) {
    // Writes the lowest byte first, as RIFF requires: 44,100 is 0xAC44 and becomes 44 AC.
    auto le = [](std::uint32_t v, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += static_cast<char>(v >> (8 * i));
        return out;
    };
    const std::string data(64, '\0');
    // In order: plain PCM, channels, rate, bytes per second, bytes per frame, bits per sample. The
    // bytes per second are unsigned and wrap for the two gigahertz row, which is well defined and
    // only changes that header field.
    const std::string fmt = le(1, 2) + le(channels, 2) + le(rate, 4) + le(rate * channels * 2u, 4) +
                            le(channels * 2u, 2) + le(16, 2);
    const std::string body = "WAVEfmt " + le(16, 4) + fmt + "data" + le(64, 4) + data;
    const std::string path = freshFolder("claims-" + name) + name + ".wav";
    // The RIFF size counts everything after itself, which is the whole body of 100 bytes.
    std::ofstream(path, std::ios::binary) << "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
    return path;
}

// What a header claims sizes the buffers, so claims past sane limits make the file one that does not
// load, as a stream and as a sample, instead of asking for gigabytes.
TEST_F(MixerTest, FormatsPastSaneLimitsDoNotLoad) {
    // The rows sit on both sides of each limit: a rate of 384,000 loads and 384,001 does not, 64
    // channels load and 65 do not.
    const struct {
        const char* name;
        std::uint32_t rate;
        std::uint16_t channels;
        bool loads;
    } rows[] = {
        {"normal", 44100, 2, true},
        {"high rate", 384000, 2, true},
        {"two gigahertz", 2000000000, 2, false},
        {"past the rate", 384001, 1, false},
        {"many channels", 44100, 65, false},
        {"sixty-four", 8000, 64, true},
    };
    for (const auto& row : rows) {
        const std::string path = claimingWave(row.name, row.rate, row.channels);
        const Mixer::Handle stream = mixer->createStream(path);
        // A stream and a sample must agree on every row, since both size buffers from the header.
        EXPECT_EQ(stream != 0, row.loads) << row.name;
        const Mixer::Handle sample = mixer->loadSample(path, 4);
        EXPECT_EQ(sample != 0, row.loads) << row.name;
        if (stream != 0) mixer->free(stream);
        if (sample != 0) mixer->free(sample);
    }
}

// A 22,050 Hz effect is resampled by linear interpolation across the mixer's 512-frame blocks: at normal
// speed every other output frame is a source frame and the ones between are midpoints; at other speeds
// the output follows the line between the two neighbouring source frames.
TEST_F(MixerTest, ResamplingInterpolatesBetweenSourceFramesAcrossBlocks) {
    // The values are multiples of 1/256, which 16-bit samples can hold without rounding.
    // Neighbours differ by 37 or 163 steps, so reading the wrong source frame misses by far more
    // than the tolerance.
    std::vector<float> source(2000);
    for (std::size_t n = 0; n < source.size(); ++n)
        source[n] = static_cast<float>(int(n * 37 % 200) - 100) / 256;
    const std::string path = freshFolder("resampling") + "ramp.wav";
    ASSERT_TRUE(soundgen::writeSound(path, soundgen::FileKind::Wav, 22050, 1, source));
    const Mixer::Handle sample = mixer->loadSample(path, 4);
    ASSERT_NE(sample, 0u);
    struct Case {
        int frequency;
        // This is the frequency divided by the output rate, for example 33,075 / 44,100 = 0.75.
        double step;  // source frames per output frame
    };
    for (const Case c : {Case{22050, 0.5}, Case{33075, 0.75}, Case{14700, 1.0 / 3}}) {
        SCOPED_TRACE(c.frequency);
        const Mixer::Handle h = mixer->sampleChannel(sample);
        ASSERT_NE(h, 0u);
        ASSERT_TRUE(mixer->setFrequency(h, c.frequency));
        ASSERT_TRUE(mixer->play(h, false));
        // 1,323 frames, enough to cross the block borders at 512 and 1,024, where a lost fraction
        // of the position would show.
        const Rendered out = render(0.03);
        ASSERT_TRUE(mixer->stop(h));
        // The largest step reaches source frame 975, well inside the 2,000 written, so i + 1
        // always exists.
        for (std::size_t k = 0; k < 1300; ++k) {
            const double at = static_cast<double>(k) * c.step;
            const auto i = static_cast<std::size_t>(at);
            // With step 0.75, output frame 1 lies three quarters of the way from -100/256 to
            // -63/256, at -72.25/256. The check begins at frame 0, so a sample must start without
            // a fade-in.
            const double expected = source[i] + (source[i + 1] - source[i]) * (at - static_cast<double>(i));
            ASSERT_NEAR(out.samples[k * 2], expected, 1e-6) << "frame " << k;
            // The source is mono and has to come out equally on both sides.
            ASSERT_NEAR(out.samples[k * 2 + 1], expected, 1e-6) << "frame " << k;
        }
    }
}

// The output takes several mix steps a block (here four); until its next block the channels show the step it
// plays by the clock, so a document reads no position, order or end that runs further ahead of what is heard
// than with one step a block, and never one past the audio handed over.
class OutputBlockTest : public MixerTest {
  protected:
    static constexpr std::size_t kStep = Mixer::kBufferFrames;
    static constexpr std::size_t kBlock = 4 * kStep;
    std::int64_t now = 0;  // microseconds
    std::size_t handed = 0;

    void SetUp() override {
        mixer->setOutputClock([this] { return now; });
    }
    // The output takes a block at the current clock.
    std::vector<float> take() {
        std::vector<float> out(kBlock * 2);
        mixer->mixForOutput(out.data(), kBlock);
        handed += kBlock;
        return out;
    }
    // The clock a little after the output began to play step `step` of the block taken at `takenAt`.
    static std::int64_t during(std::int64_t takenAt, std::size_t step) {
        return takenAt +
               static_cast<std::int64_t>((step * kStep * 1000000 + Mixer::kRate - 1) / Mixer::kRate);
    }
};

TEST_F(OutputBlockTest, PositionsOrdersAndEndsFollowTheStepBeingPlayed) {
    const Mixer::Handle h = mixer->loadModule(fixture("three.mod"));
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(mixer->setLoop(h, false));
    ASSERT_TRUE(mixer->play(h, false));
    EXPECT_EQ(*mixer->position(h), 0u) << "a command shows before the next block";

    // Orders of 0.2 s each: order 1 begins at frame 8820, inside step 1 of the fifth block, while the
    // module has by then been rendered far beyond it.
    std::int64_t takenAt = 0;
    for (int block = 0; block < 5; ++block) {
        takenAt = now = static_cast<std::int64_t>(block) * 46440;
        take();
    }
    struct Row {
        std::int64_t clock;
        std::uint64_t frame;
        int order;
    };
    const Row rows[] = {
        {takenAt, 8192 + 512, 0},
        {during(takenAt, 1) - 1, 8192 + 512, 0},
        {during(takenAt, 1), 8192 + 1024, 1},
        {during(takenAt, 2), 8192 + 1536, 1},
        {during(takenAt, 3), 8192 + 2048, 1},
        {takenAt + 10000000, 8192 + 2048, 1},
        {takenAt - 5000, 8192 + 512, 0},  // a clock that seems to step back shows the block's first step
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.clock - takenAt);
        now = row.clock;
        EXPECT_EQ(*mixer->position(h), row.frame * 4);
        EXPECT_LE(*mixer->position(h), handed * 4);
        EXPECT_EQ(*mixer->moduleOrderPosition(h), row.order);
        EXPECT_EQ(mixer->state(h), State::Playing);
    }

    // The piece ends at frame 26460, in step 3 of the thirteenth block: it still plays before that step.
    while (handed < 24576) take();
    takenAt = now;
    take();
    for (std::size_t step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        now = during(takenAt, step);
        EXPECT_EQ(mixer->state(h), step < 3 ? State::Playing : State::Stopped);
        if (step < 3) {
            EXPECT_EQ(*mixer->moduleOrderPosition(h), 2);
        }
    }

    // A seek shows at once, before any block plays from the new place.
    now = takenAt;
    ASSERT_TRUE(mixer->seekOrder(h, 1));
    EXPECT_EQ(*mixer->position(h), framesOf(0.2) * 4);
    EXPECT_EQ(*mixer->moduleOrderPosition(h), 1);
    ASSERT_TRUE(mixer->play(h, false));
    EXPECT_EQ(mixer->state(h), State::Playing);
    ASSERT_TRUE(mixer->stop(h));
    EXPECT_EQ(mixer->state(h), State::Stopped);
}

TEST_F(OutputBlockTest, BlocksSoundAsTheMixStepsRenderedOneByOne) {
    auto stepwise = Mixer::createOffline();
    for (Mixer* m : {mixer.get(), stepwise.get()}) {
        const Mixer::Handle module = m->loadModule(fixture("three.mod"));
        const Mixer::Handle stream = m->createStream(fixture("tone.ogg"));
        ASSERT_NE(module, 0u);
        ASSERT_NE(stream, 0u);
        ASSERT_TRUE(m->setFrequency(stream, 33075));
        ASSERT_TRUE(m->play(module, false));
        ASSERT_TRUE(m->play(stream, false));
    }
    for (int block = 0; block < 12; ++block) {
        SCOPED_TRACE(block);
        const Rendered expected = testing::render(*stepwise, static_cast<double>(kBlock) / Mixer::kRate);
        ASSERT_EQ(expected.frames(), kBlock);
        EXPECT_EQ(take(), expected.samples);
    }
}

}  // namespace
}  // namespace quintora::testing
