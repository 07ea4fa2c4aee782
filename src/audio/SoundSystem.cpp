// The process-wide mixer and Sound setting. The mixer lives until the process ends, as sound output
// never shuts down during a run.
#include "audio/SoundSystem.h"

#include <cstdio>

#include "audio/Mixer.h"
#include "audio/Playlist.h"
#include "audio/SfxCache.h"

namespace quintora {
namespace {

struct SoundState {
    std::unique_ptr<Mixer> mixer;
    bool useSound = false;
};

SoundState& soundState() {
    static SoundState state;
    return state;
}

}  // namespace

void InitSound(bool useSound) {
    SoundState& state = soundState();
    state.useSound = useSound;
    if (!useSound) return;
    // The line the content's authors know from the original start-up log.
    std::printf("Init BASS\n");
    std::fflush(stdout);
    state.mixer = Mixer::openDevice();
}

bool soundEnabled() {
    return soundState().useSound;
}

Mixer* activeMixer() {
    return soundState().mixer.get();
}

void installMixer(std::unique_ptr<Mixer> mixer, bool useSound) {
    SoundState& state = soundState();
    state.mixer = std::move(mixer);
    state.useSound = useSound;
}

void releaseSounds() {
    sfxCache().clear();
    playlist().clear();
}

}  // namespace quintora
