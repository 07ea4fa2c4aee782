// The background music: a rotating list of tracks whose front is the current track, the music-folder
// scan that fills it, the music start and the per-frame advance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/SoundChannel.h"

namespace quintora {

// Owns its tracks (MusicModule or MusicStream). After the scan it never gains or loses one; the
// commands only reorder it. Main thread only.
class Playlist {
  public:
    using Tracks = std::list<std::unique_ptr<SoundChannel>>;

    bool empty() const { return tracks_.empty(); }
    std::size_t size() const { return tracks_.size(); }
    // The current track; null when the list is empty.
    SoundChannel* current() const { return tracks_.empty() ? nullptr : tracks_.front().get(); }
    const Tracks& tracks() const { return tracks_; }

    void append(std::unique_ptr<SoundChannel> track);
    // The first track whose name equals `name` exactly (case-sensitive), or null.
    SoundChannel* find(const std::string& name) const;
    // Moves `track` (one of ours) to the front, keeping the order of the others.
    void moveToFront(SoundChannel* track);
    // The current track goes to the back.
    void rotateForward();
    // The last track comes to the front.
    void rotateBackward();
    // Destroys every track, front to back.
    void clear();

    // Set by PauseTrack when the user paused the music: stops the advance and keeps NextTrack and
    // PrevTrack from starting the track they bring to the front.
    bool musicPaused = false;

    // What the music-folder scan found, so that the player's check need not open every track again.
    struct Scan {
        bool done = false;              // a scan ran (sound on)
        std::string folder;             // the folder as named
        std::set<std::string> skipped;  // names (without folder) of its files that did not load
    };
    Scan scan;

  private:
    Tracks tracks_;
};

// The process-wide Playlist.
Playlist& playlist();

// Called after each regular file of the music folder, with 511 when it loaded (the progress to add) and
// 0 when it was skipped; the app advances its progress bar and pumps its messages here.
using ScanProgress = std::function<void(int progressDelta)>;

// The music folder as the content names it.
inline constexpr const char* kMusicFolder = ".\\data\\Zelph Part\\";

// The bounds of the music-folder scan: at most kMaxTracks tracks, and kBudgetBytes of them together, each
// counted from its file's size (a module keeps about a megabyte of player state besides its samples, which
// can take more room than the file; a stream reads its file as it plays). A folder of thousands of links
// to one small module would otherwise hold a loaded module for each. The scan stops at the first file
// past either bound; the first track always has room, so that one large module still plays.
class MusicBudget {
  public:
    static constexpr std::size_t kMaxTracks = 128;
    static constexpr std::uint64_t kBudgetBytes = std::uint64_t{256} << 20;

    // Whether the file `path` (as the content names it) may still be loaded.
    bool admits(const std::string& path);
    // Counts the file admits() last said yes to, which loaded.
    void keep();

  private:
    std::size_t kept_ = 0;
    std::uint64_t spent_ = 0;
    std::uint64_t last_ = 0;
};

// The names of the regular files of `folder` (as listContent gives them) in the scan's order.
std::vector<std::string> musicFolderFiles(const std::string& folder);

// Fills `list` from the regular files of `folder` inside the magazine (as listContent gives them), in name
// order without regard to letter case so that every machine plays the same order. A name ending in exactly
// ".mp3" or ".ogg" becomes a MusicStream, any other a MusicModule; each gets SetLoop(false) and joins the
// list when it loaded. A missing or empty folder leaves the list as it was. Prints the loading lines.
void scanMusicFolder(Playlist& list, const ScanProgress& progress, const std::string& folder = kMusicFolder);

// Start-up, after the scan: plays the front track of the process-wide Playlist, if any.
void startMusic();

// Once per frame: when the music is not paused by the user and the current track has stopped, the next
// track becomes current and plays. At most one rotation per call.
void advanceMusic();

}  // namespace quintora
