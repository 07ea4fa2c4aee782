// Start-up of sound output and the process-wide mixer that every sound object plays through.
#pragma once

#include <memory>

namespace quintora {

class Mixer;

// With useSound true: prints "Init BASS" and opens the audio device through SDL at 44,100 Hz stereo;
// when no device opens, the run goes on silent and every later load fails. With useSound false it prints
// nothing and touches neither SDL audio nor any decoder. Call once, on the main thread, before the
// music-folder scan. The setting is remembered for PlaySfx.
void InitSound(bool useSound);

// The Sound setting given to InitSound (or installMixer); false before either.
bool soundEnabled();

// The mixer sounds load into, or null when sound is off or no device opened. Main thread.
Mixer* activeMixer();

// Replaces the mixer (null: none) and the Sound setting, for tests that render offline. The previous
// mixer is destroyed: destroy every sound object first.
void installMixer(std::unique_ptr<Mixer> mixer, bool useSound);

// The shutdown's part for sound: destroys every effect of the SfxCache, then every track of the Playlist,
// each in list order, each printing its cleanup line. The mixer itself stays up until the process ends.
void releaseSounds();

}  // namespace quintora
