// PlaySfx and the sound-effect cache over the offline mixer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "AudioTestSupport.h"
#include "audio/MusicStream.h"
#include "audio/Playlist.h"
#include "audio/SfxCache.h"
#include "audio/SoundSystem.h"
#include "scene/SceneState.h"

namespace quintora::testing {
namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

// Requests effects by path through PlaySfx and checks its result, the size of the cache and what
// is heard. The first request for a text creates an entry, whether or not the file loads, and
// later requests reuse it until dropChanged, clear or releaseSounds removes it. A true result does
// not promise sound: a broken file or a mixer that is off also gives true. The documentLoading
// flag in the shared scene state changes what a first request does, so tests that set it put it
// back to false.
class SfxCacheTest : public OfflineSound {
  protected:
    static bool play(const std::string& path) { return PlaySfx(path, Vec3{}, nullptr); }
};

TEST_F(SfxCacheTest, TheFirstRequestLoadsAndIsHeard) {
    const std::string blip = fixture("blip.wav");
    EXPECT_TRUE(play(blip));
    const Rendered first = render(0.05);
    EXPECT_LT(first.firstSound(), static_cast<std::size_t>(Mixer::kBufferFrames))
        << "heard in the first buffer";
    EXPECT_NEAR(first.peak(), 0.1, 0.005);
    // With the 0.05 s before, this takes the blip past its end. The second request must therefore
    // start it again from the beginning to be heard.
    render(0.1);
    EXPECT_TRUE(play(blip));
    EXPECT_NEAR(render(0.05).peak(), 0.1, 0.005);
    EXPECT_EQ(sfxCache().size(), 1u);
}

// A first request during loading creates the entry, gives false and stays silent. A second one
// plays even if loading still goes on, so what counts is whether the entry already exists.
TEST_F(SfxCacheTest, WhileADocumentLoadsTheFirstRequestOnlyPreloads) {
    struct Request {
        bool duringLoad;
        bool result;
        bool heard;
    };
    struct Case {
        const char* name;
        const char* file;
        std::vector<Request> requests;
    };
    const Case cases[] = {
        {"preloaded by a Load handler, then clicked",
         "blip.wav",
         {{true, false, false}, {false, true, true}}},
        {"requested twice while loading", "blip.wav", {{true, false, false}, {true, true, true}}},
        {"first requested after the load", "blip.wav", {{false, true, true}, {false, true, true}}},
        {"a file that does not load", "notaudio.txt", {{true, false, false}, {false, true, false}}},
    };
    for (const Case& c : cases) {
        // Without this the entry of an earlier case would remain, and the first request here would
        // count as a repeat.
        sfxCache().clear();
        CaptureStdout();
        for (const Request& request : c.requests) {
            sceneState().documentLoading = request.duringLoad;
            EXPECT_EQ(play(fixture(c.file)), request.result) << c.name;
            // The limit is half the 0.1 peak of one blip, which tells sound from silence. The
            // render after it lets the blip end before the next request.
            EXPECT_EQ(render(0.05).peak() > 0.05, request.heard) << c.name;
            render(0.1);
        }
        sceneState().documentLoading = false;
        GetCapturedStdout();
        EXPECT_EQ(sfxCache().size(), 1u) << c.name;
    }
}

// Two playbacks of peak 0.1 reach 0.2 only where their peaks meet, so the test also shows that the
// first was rewound.
TEST_F(SfxCacheTest, ARepeatWhileSoundingRewindsItAndPlaysOneMoreBeside) {
    const std::string blip = fixture("blip.wav");
    play(blip);
    render(0.02);
    play(blip);
    // Both playbacks are now at their start and in step.
    EXPECT_NEAR(render(0.02).peak(), 0.2, 0.01);
}

// The cache key is the text as requested, not the file it leads to. Four requests with three
// different texts give three entries, each loaded on its own.
TEST_F(SfxCacheTest, EveryDistinctTextIsItsOwnEntry) {
    const std::string blip = fixture("blip.wav");
    const std::string folder = std::filesystem::path(blip).parent_path().string();
    // The same file by another letter case (found by the content path rules) and another relative path.
    for (const std::string& name : {blip, folder + "/BLIP.WAV", folder + "/./blip.wav", blip}) play(name);
    EXPECT_EQ(sfxCache().size(), 3u);
    for (const std::string& name : {blip, folder + "/BLIP.WAV", folder + "/./blip.wav"}) {
        ASSERT_NE(sfxCache().find(name), nullptr);
        EXPECT_TRUE(sfxCache().find(name)->IsLoaded()) << name;
    }
}

// The failed entry stays in the cache, so the second request does not try the file again and
// prints no second error.
TEST_F(SfxCacheTest, AFileThatDoesNotLoadReportsOnceAndStaysSilent) {
    const std::string bad = fixture("notaudio.txt");
    CaptureStdout();
    EXPECT_TRUE(play(bad));
    EXPECT_TRUE(play(bad));
    EXPECT_EQ(GetCapturedStdout(), "Error: " + bad + "\n");
    EXPECT_EQ(sfxCache().size(), 1u);
    EXPECT_EQ(render(0.05).peak(), 0.0);
}

TEST_F(SfxCacheTest, AChangedFileIsReadAgainAfterDropChangedAndAnUnchangedOneStays) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("quintora-sfx-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string effect = (folder / "effect.wav").string();
    fs::copy_file(fixture("notaudio.txt"), effect, fs::copy_options::overwrite_existing);
    const std::string blip = fixture("blip.wav");
    CaptureStdout();
    EXPECT_TRUE(play(effect));
    EXPECT_TRUE(play(blip));
    // Nothing has changed on disk yet, so nothing is dropped, not even the entry that failed to
    // load.
    EXPECT_EQ(sfxCache().dropChanged(), 0u);
    EXPECT_GT(render(0.05).peak(), 0.05);
    // Lets the blip end, so that the peak measured later comes from the repaired effect alone.
    render(0.2);

    // The author fixes the broken effect: it is read again at its next request and heard.
    fs::copy_file(blip, effect, fs::copy_options::overwrite_existing);
    EXPECT_EQ(sfxCache().dropChanged(), 1u);
    EXPECT_EQ(sfxCache().size(), 1u);
    EXPECT_TRUE(play(effect));
    EXPECT_NEAR(render(0.05).peak(), 0.1, 0.005);
    // One capture spans the whole test: one error from the first request, one cleanup from the
    // dropped entry, and nothing from blip, which stayed in the cache.
    EXPECT_EQ(GetCapturedStdout(), "Error: " + effect + "\nsfx cleanup\n");
    fs::remove_all(folder);
}

// With sound off a request gives true even during loading, where with sound on a first request
// gives false.
TEST_F(SfxCacheTest, WithSoundOffNothingIsCreated) {
    installMixer(nullptr, false);
    CaptureStdout();
    for (const bool duringLoad : {false, true}) {
        sceneState().documentLoading = duringLoad;
        EXPECT_TRUE(play(fixture("blip.wav"))) << duringLoad;
    }
    sceneState().documentLoading = false;
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(sfxCache().size(), 0u);
}

TEST_F(SfxCacheTest, ShutdownDestroysTheEffectsThenTheTracks) {
    play(fixture("blip.wav"));
    CaptureStdout();
    // The added letter makes a path that names no loadable file. It still gets an entry, which
    // accounts for the second "sfx cleanup" below.
    play(fixture("notaudio.txt") + "x");
    playlist().append(std::make_unique<MusicStream>(fixture("tone.ogg")));
    GetCapturedStdout();
    // A new capture, so that the loading lines above do not mix with the order of destruction
    // checked here.
    CaptureStdout();
    releaseSounds();
    EXPECT_EQ(GetCapturedStdout(), "sfx cleanup\nsfx cleanup\nmstream cleanup\n");
    EXPECT_EQ(sfxCache().size(), 0u);
    EXPECT_TRUE(playlist().empty());
}

}  // namespace
}  // namespace quintora::testing
