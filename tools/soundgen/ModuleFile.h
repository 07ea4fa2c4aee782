// A four-channel ProTracker module ("M.K."), built in memory and written out: the tracker music of the
// demo and of the audio tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quintora::soundgen {

inline constexpr int kRows = 64;
inline constexpr int kChannels = 4;

// An instrument: signed 8-bit PCM (an even number of bytes), played at 8,287 Hz on note C-2.
struct ModSample {
    std::string name;
    std::vector<std::int8_t> data;
    int volume = 64;    // 0-64
    bool loop = false;  // loops the whole sample (single-cycle waves)
};

// Effects the builders use (the ProTracker effect numbers).
enum ModEffect : int {
    kNoEffect = 0x0,
    kVibrato = 0x4,
    kVolumeSlide = 0xA,
    kSetVolume = 0xC,
    kPatternBreak = 0xD,
    kSetSpeed = 0xF,  // below 32: ticks per row; from 32: beats per minute
};

struct ModCell {
    int sample = 0;     // 1-31, 0 keeps the channel's
    int semitone = -1;  // 0 = C-1 ... 35 = B-3; -1 no note
    int effect = kNoEffect;
    int param = 0;
};

struct ModPattern {
    std::array<std::array<ModCell, kChannels>, kRows> rows{};
    void note(int row, int channel, int semitone, int sample, int effect = kNoEffect, int param = 0);
    void effect(int row, int channel, int effect, int param);
};

struct ModSong {
    std::string title;
    std::vector<ModSample> samples;    // at most 31
    std::vector<ModPattern> patterns;  // at most 64
    std::vector<int> orders;           // 1-128 pattern numbers
};

// The Amiga period of a semitone counted from C-1 (C-1 = 856).
int modPeriod(int semitone);

// The file image; empty when the song breaks the format's limits.
std::vector<std::uint8_t> encodeMod(const ModSong& song);
bool writeMod(const std::string& path, const ModSong& song);

// A short test module: `orders` orders of 10 rows at 20 ms each (0.2 s an order), order k holding a
// square-ish tone two semitones above order k - 1, on the first channel.
ModSong testModule(int orders);

}  // namespace quintora::soundgen
