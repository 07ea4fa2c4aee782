// The music folder scan and the music commands over the process-wide Playlist, rendered offline.
#include <gtest/gtest.h>

#include <filesystem>

#include "AudioTestSupport.h"
#include "audio/MusicCommands.h"
#include "audio/MusicModule.h"
#include "audio/MusicStream.h"
#include "audio/Playlist.h"
#include "audio/SoundSystem.h"

namespace quintora::testing {
namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

// Drives the process-wide Playlist through the folder scan, the commands and advanceMusic, and
// checks the order of the tracks, which one plays and what is heard. The front track is the
// current one. Moving on reorders the list, and a track left behind keeps its own position.
// startMusic begins play, render lets time pass, and advanceMusic then reacts to a track that has
// ended. The musicPaused flag is held apart from the playing state of the tracks, so the tests
// check both.
class PlaylistTest : public OfflineSound {
  protected:
    // Appends tracks as the scan makes them: not looping.
    template <typename Kind>
    SoundChannel* add(const std::string& file) {
        // The loading lines are dropped here, so this helper cannot be called inside an open
        // capture.
        CaptureStdout();
        auto track = std::make_unique<Kind>(fixture(file));
        GetCapturedStdout();
        // Music loads with looping on, and a looping track would not come to the end that the
        // advance tests wait for.
        track->SetLoop(false);
        // Taken before the move, because track is empty afterwards. The Playlist owns the object,
        // so the pointer holds only while the track stays in the list.
        SoundChannel* raw = track.get();
        playlist().append(std::move(track));
        return raw;
    }
    // Calls a command with a default position and no item, so the tests vary only its text
    // argument. The result is the command's own, and it is not a plain success flag: NextTrack
    // gives false even when it moves on.
    static bool run(bool (*command)(std::string, Vec3, Item*), const std::string& args = "") {
        return command(args, Vec3{}, nullptr);
    }
    // Lists the tracks from front to back as plain pointers, so tests compare which objects are
    // where and not their names.
    static std::vector<SoundChannel*> order() {
        std::vector<SoundChannel*> out;
        for (const auto& track : playlist().tracks()) out.push_back(track.get());
        return out;
    }
};

// Names sort without regard to case, so "A song.ogg" comes before "b tune.mod". The subfolder
// gives neither a line nor a progress call.
TEST_F(PlaylistTest, TheScanLoadsEveryFileInNameOrderAndSkipsWhatDoesNotLoad) {
    const std::string folder = freshFolder("music");
    std::filesystem::copy_file(fixture("three.mod"), folder + "b tune.mod");
    std::filesystem::copy_file(fixture("tone.ogg"), folder + "A song.ogg");
    std::filesystem::copy_file(fixture("tone.wav"),
                               folder + "C loud.WAV");  // not a stream name: tried as a module
    // The content is a good ogg file, yet the expected "music cleanup" shows that it was tried as
    // a module and failed. The kind is chosen by the name and not by the content.
    std::filesystem::copy_file(fixture("tone.ogg"), folder + "D caps.OGG");  // the test is case-sensitive
    std::filesystem::copy_file(fixture("notaudio.txt"), folder + "e notes.txt");
    std::filesystem::create_directory(folder + "a folder");

    std::vector<int> progress;
    CaptureStdout();
    scanMusicFolder(
        playlist(), [&](int delta) { progress.push_back(delta); }, folder);
    std::string expected;
    for (const char* name : {"A song.ogg", "b tune.mod"}) expected += "Loading " + folder + name + "\n";
    for (const char* name : {"C loud.WAV", "D caps.OGG", "e notes.txt"}) {
        // A file that did not load is dropped at once.
        expected += "Loading " + folder + name + "\nError: Loading " + folder + name + "\nmusic cleanup\n";
    }
    EXPECT_EQ(GetCapturedStdout(), expected);
    // One call for each of the five files in scan order; the three that failed report 0 and are
    // not left out.
    EXPECT_EQ(progress, (std::vector<int>{511, 511, 0, 0, 0}));
    ASSERT_EQ(playlist().size(), 2u);
    EXPECT_EQ(playlist().tracks().front()->GetName(), folder + "A song.ogg");
    EXPECT_EQ(playlist().tracks().back()->GetName(), folder + "b tune.mod");
    for (const auto& track : playlist().tracks()) EXPECT_FALSE(track->GetLoop());

    // A folder that does not exist leaves the tracks already in the list as they were.
    scanMusicFolder(playlist(), {}, folder + "missing/");
    EXPECT_EQ(playlist().size(), 2u);
}

// Folding to upper or lower case gives different orders for the characters between Z and a. In
// upper case B is 66 and _ is 95, so TrackB comes before Track_2; in lower case b is 98 and the
// order would turn round. The files that differ only in case need a case-sensitive file system,
// since otherwise the second copy would find its name taken.
TEST_F(PlaylistTest, TheScanOrdersNamesAsTheirUpperCaseLettersCompare) {
    struct Case {
        const char* name;
        std::vector<std::string> files;  // in the order they are made
        std::vector<std::string> order;  // in the order the Playlist holds them
    };
    const Case cases[] = {
        {"underscore after the letters", {"Track_2.mod", "TrackB.mod"}, {"TrackB.mod", "Track_2.mod"}},
        {"brackets, caret and backquote after the letters",
         {"z[.mod", "z].mod", "z^.mod", "z`.mod", "zz.mod", "Z1.mod"},
         {"Z1.mod", "zz.mod", "z[.mod", "z].mod", "z^.mod", "z`.mod"}},
        {"letter case ignored", {"b.mod", "A.mod", "c.mod"}, {"A.mod", "b.mod", "c.mod"}},
        {"names equal but for case in byte order",
         {"ab.mod", "AB.mod", "Ab.mod"},
         {"AB.mod", "Ab.mod", "ab.mod"}},
        {"shorter name first", {"intro2.mod", "intro.mod"}, {"intro.mod", "intro2.mod"}},
    };
    for (const Case& c : cases) {
        CaptureStdout();
        // Empties the list so that tracks from the previous case are not counted. It runs inside
        // the capture because destroying them prints cleanup lines.
        playlist().clear();
        const std::string folder = freshFolder("order");
        for (const std::string& file : c.files)
            std::filesystem::copy_file(fixture("three.mod"), folder + file);
        // These files do load, so the scan has to cope with an empty progress callback.
        scanMusicFolder(playlist(), {}, folder);
        GetCapturedStdout();
        std::vector<std::string> order;
        // Track names carry the folder in front, so it is cut off before comparing.
        for (const auto& track : playlist().tracks()) order.push_back(track->GetName().substr(folder.size()));
        EXPECT_EQ(order, c.order) << c.name;
    }
}

// The scan gets a folder that does hold loadable files, so an empty list comes from the sound
// being off. The commands give false, and the last two calls must return quietly with no mixer and
// no tracks.
TEST_F(PlaylistTest, WithSoundOffTheScanMakesNothingAndPrintsNothing) {
    installMixer(nullptr, false);
    int calls = 0;
    CaptureStdout();
    scanMusicFolder(
        playlist(), [&](int) { ++calls; },
        std::filesystem::path(fixture("three.mod")).parent_path().string() + "/");
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(playlist().empty());
    EXPECT_FALSE(run(PlayTrack, "x"));
    EXPECT_FALSE(run(PauseTrack));
    EXPECT_FALSE(run(NextTrack));
    EXPECT_FALSE(run(PrevTrack));
    advanceMusic();
    startMusic();
}

TEST_F(PlaylistTest, PlayTrackRestartsByExactNameOnly) {
    SoundChannel* first = add<MusicStream>("long.ogg");
    SoundChannel* second = add<MusicStream>("long.wav");
    startMusic();
    render(0.3);
    EXPECT_GT(first->GetPosition(), 0.1f);

    EXPECT_TRUE(run(PlayTrack, first->GetName())) << "the current track";
    EXPECT_EQ(first->GetPosition(), 0.0f);
    EXPECT_TRUE(first->IsPlaying());

    std::string shouted = second->GetName();
    // toupper is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    for (char& c : shouted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A name in other letter case or with a trailing space finds nothing, and the current track
    // stays in front.
    EXPECT_FALSE(run(PlayTrack, shouted));
    EXPECT_FALSE(run(PlayTrack, second->GetName() + " "));
    EXPECT_EQ(playlist().current(), first);

    // The chosen track moves to the front and the one that was playing stops.
    EXPECT_TRUE(run(PlayTrack, second->GetName()));
    EXPECT_EQ(order(), (std::vector<SoundChannel*>{second, first}));
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_FALSE(first->IsPlaying());
}

TEST_F(PlaylistTest, NextThenPrevResumesWherePaused) {
    SoundChannel* a = add<MusicStream>("long.ogg");
    SoundChannel* b = add<MusicStream>("long.wav");
    SoundChannel* c = add<MusicModule>("three.mod");
    startMusic();
    render(0.4);
    const float pausedAt = a->GetPosition();

    // Next pauses the front track and sends it to the back; Prev brings the last one to the front
    // again. Both give false here although they worked.
    EXPECT_FALSE(run(NextTrack));
    EXPECT_EQ(order(), (std::vector<SoundChannel*>{b, c, a}));
    EXPECT_TRUE(b->IsPlaying());
    EXPECT_FALSE(a->IsPlaying());
    render(0.2);
    EXPECT_EQ(a->GetPosition(), pausedAt);

    EXPECT_FALSE(run(PrevTrack));
    EXPECT_EQ(order(), (std::vector<SoundChannel*>{a, b, c}));
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_FALSE(b->IsPlaying());
    // Sound from frame 0 shows that the track resumes at once, with no gap.
    EXPECT_EQ(render(0.1).firstSound(), 0u);
    EXPECT_NEAR(a->GetPosition(), pausedAt + 0.05f, 1e-4) << "a tenth of a second of two seconds on";
}

TEST_F(PlaylistTest, PauseTrackStopsPlaysAndToggles) {
    SoundChannel* track = add<MusicStream>("long.ogg");
    struct Row {
        bool playingBefore, pausedFlagBefore;
        const char* text;
        bool result, playingAfter, pausedFlagAfter;
    };
    const Row rows[] = {
        {false, true, "stop", false, false, true},  // a paused track stays paused; nothing changes
        {true, true, "play", true, true, false},    // a playing one goes on; only the flag clears
        {true, false, "stop", true, false, true},   {false, false, "play", true, true, false},
        {true, false, "", true, false, true},  // anything else toggles
        {false, true, "toggle", true, true, false},
    };
    // Each row sets both the playing state and the flag itself, so rows do not depend on one
    // another. Only "stop" on a track that is already paused gives false.
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.text) + (row.playingBefore ? " on playing" : " on paused"));
        track->Play(row.playingBefore);
        playlist().musicPaused = row.pausedFlagBefore;
        EXPECT_EQ(run(PauseTrack, row.text), row.result);
        EXPECT_EQ(track->IsPlaying(), row.playingAfter);
        EXPECT_EQ(playlist().musicPaused, row.pausedFlagAfter);
    }
}

// The flag outlives a change of track: after "stop", Next brings b to the front without starting
// it. PlayTrack does start its track but leaves the flag set, so the advance does not move on when
// that track ends.
TEST_F(PlaylistTest, PausedMusicStaysPausedThroughNextAndTheAdvance) {
    SoundChannel* a = add<MusicStream>("long.ogg");
    SoundChannel* b = add<MusicStream>("long.wav");
    startMusic();
    render(0.1);
    EXPECT_TRUE(run(PauseTrack, "stop"));
    EXPECT_FALSE(run(NextTrack));
    EXPECT_EQ(playlist().current(), b);
    EXPECT_FALSE(b->IsPlaying());
    for (int frame = 0; frame < 3; ++frame) advanceMusic();
    EXPECT_EQ(playlist().current(), b) << "the advance leaves paused music alone";
    EXPECT_EQ(render(0.1).peak(), 0.0);

    EXPECT_TRUE(run(PlayTrack, a->GetName())) << "PlayTrack still plays";
    EXPECT_TRUE(playlist().musicPaused);
    EXPECT_TRUE(a->IsPlaying());
    // Longer than the two seconds of long.ogg, so the track has surely ended before the advance
    // looks at it.
    render(2.1);
    advanceMusic();
    EXPECT_EQ(playlist().current(), a) << "when it ends the music stops";
    EXPECT_FALSE(a->IsPlaying());

    EXPECT_TRUE(run(PauseTrack, "play"));
    EXPECT_FALSE(playlist().musicPaused);
}

TEST_F(PlaylistTest, TheAdvanceMovesOnWhenATrackEnds) {
    SoundChannel* a = add<MusicModule>("three.mod");
    SoundChannel* b = add<MusicStream>("tone.wav");
    startMusic();
    // While the track is still playing the advance must leave it in front.
    advanceMusic();
    EXPECT_EQ(playlist().current(), a);
    // Just past the 0.6 s of the module, so the next advance finds it ended and starts b.
    render(0.65);
    advanceMusic();
    EXPECT_EQ(playlist().current(), b);
    EXPECT_TRUE(b->IsPlaying());
    EXPECT_GT(render(0.2).rms(), 0.1);
}

TEST_F(PlaylistTest, ALoneModuleStartsAgainWhenItEnds) {
    SoundChannel* module = add<MusicModule>("three.mod");
    startMusic();
    render(0.65);
    EXPECT_FALSE(module->IsPlaying());
    // With one track the next one is the same module. Playing an ended module starts it from its
    // beginning, so the position is 0 again.
    advanceMusic();
    EXPECT_EQ(playlist().current(), module);
    EXPECT_TRUE(module->IsPlaying());
    EXPECT_EQ(module->GetPosition(), 0.0f);
    EXPECT_GT(render(0.1).rms(), 0.05);

    // With a single track, Next and Prev pause it and resume it at once.
    render(0.1);
    const float before = module->GetPosition();
    run(NextTrack);
    run(PrevTrack);
    EXPECT_TRUE(module->IsPlaying());
    EXPECT_EQ(module->GetPosition(), before);
}

}  // namespace
}  // namespace quintora::testing
