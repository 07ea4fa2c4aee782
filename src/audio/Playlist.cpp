// The Playlist's reordering: tracks move by splicing, so each keeps its place among the others.
#include "audio/Playlist.h"

#include <algorithm>

#include "audio/SoundSystem.h"

namespace quintora {

void Playlist::append(std::unique_ptr<SoundChannel> track) {
    tracks_.push_back(std::move(track));
}

SoundChannel* Playlist::find(const std::string& name) const {
    const auto it = std::find_if(
        tracks_.begin(), tracks_.end(),
        [&name](const std::unique_ptr<SoundChannel>& track) { return track->GetName() == name; });
    return it == tracks_.end() ? nullptr : it->get();
}

void Playlist::moveToFront(SoundChannel* track) {
    const auto it =
        std::find_if(tracks_.begin(), tracks_.end(),
                     [track](const std::unique_ptr<SoundChannel>& entry) { return entry.get() == track; });
    if (it != tracks_.end()) tracks_.splice(tracks_.begin(), tracks_, it);
}

void Playlist::rotateForward() {
    if (tracks_.size() > 1) tracks_.splice(tracks_.end(), tracks_, tracks_.begin());
}

void Playlist::rotateBackward() {
    if (tracks_.size() > 1) tracks_.splice(tracks_.begin(), tracks_, std::prev(tracks_.end()));
}

void Playlist::clear() {
    while (!tracks_.empty()) tracks_.pop_front();
}

Playlist& playlist() {
    // Tracks reach the mixer when they are destroyed, so the sound state is made first and, statics
    // going in reverse order, outlives this list.
    soundEnabled();
    static Playlist list;
    return list;
}

}  // namespace quintora
