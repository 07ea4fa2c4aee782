// PlayTrack, PauseTrack, NextTrack and PrevTrack, the music start and the per-frame advance, over the
// process-wide Playlist. To pause a track is its Play(false), to play it its Play(true).
#include "audio/MusicCommands.h"

#include "audio/Playlist.h"

namespace quintora {

bool PlayTrack(std::string args, Vec3, Item*) {
    Playlist& list = playlist();
    SoundChannel* found = list.find(args);
    if (found == nullptr) return false;
    // A track was found, so the list is not empty and has a current one. Pausing comes first
    // because the found track may be the current one, and it must end up playing.
    list.current()->Play(false);
    found->SetPosition(0.0f);
    found->Play(true);
    list.moveToFront(found);
    return true;
}

bool PauseTrack(std::string args, Vec3, Item*) {
    Playlist& list = playlist();
    SoundChannel* track = list.current();
    if (track == nullptr) return false;
    if (track->IsPlaying() && args != "play") {
        // Without this flag advanceMusic would take the paused track for a finished one and start
        // the next.
        list.musicPaused = true;
        return track->Play(false);
    }
    if (args == "stop") return false;
    list.musicPaused = false;
    // Also reached by "play" while the track is already playing.
    return track->Play(true);
}

bool NextTrack(std::string, Vec3, Item*) {
    Playlist& list = playlist();
    if (list.empty()) return false;
    list.current()->Play(false);
    list.rotateForward();
    if (!list.musicPaused) list.current()->Play(true);
    return false;
}

bool PrevTrack(std::string, Vec3, Item*) {
    Playlist& list = playlist();
    if (list.empty()) return false;
    list.current()->Play(false);
    list.rotateBackward();
    if (!list.musicPaused) list.current()->Play(true);
    return false;
}

void startMusic() {
    if (SoundChannel* track = playlist().current()) track->Play(true);
}

void advanceMusic() {
    Playlist& list = playlist();
    if (list.empty() || list.musicPaused) return;
    // With the music not paused, a silent current track has ended; the folder scan turns looping
    // off so that tracks do end.
    if (list.current()->IsPlaying()) return;
    list.rotateForward();
    list.current()->Play(true);
}

}  // namespace quintora
