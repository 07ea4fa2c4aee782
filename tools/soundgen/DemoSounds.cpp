// The demo's compositions. Contents:
//   instruments  single-cycle waves for bass, lead and arpeggio, a swept kick and a noise hat
//   the modules  four bars a pattern over a chord progression of their own: Harbour Lights (I-vi-IV-V
//                in C), Night Ferry (i-VI-III-VII in A minor, slow) and Paper Lanterns (I-V-vi-IV in
//                D, quick)
//   the stream   slow pads and bells, synthesized sample by sample
//   the effects  click, tick, chime
#include "DemoSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "SoundFile.h"

namespace quintora::soundgen {
namespace {

// Computes the demo's music and sound effects from formulas and note tables. The three module
// songs share one arrangement: addInstruments supplies the samples, intro, band and outro build
// patterns from a chord progression and a melody, and an order list strings the patterns together.
// The streamed piece and the effects are rendered directly as float samples. writeDemo runs the
// builders and hands their results to the file writers. The noise generators start from fixed
// seeds, so repeated runs of one build compute the same data.
constexpr double kTwoPi = 2 * std::numbers::pi;

// Sample numbers, in the order harbourLights adds them.
enum Instrument { kBass = 1, kLead, kArp, kKick, kHat };
// Channels count from 0, instruments from 1, because sample number 0 in a MOD cell means no
// sample.
enum Channel { kBassChannel, kLeadChannel, kArpChannel, kDrumChannel };

std::int8_t toByte(double value) {
    // Full scale is 120, a little inside the signed byte range: 0.5 becomes 60, and 1.7 is clamped
    // to 1 and becomes 120.
    return static_cast<std::int8_t>(std::lround(std::clamp(value, -1.0, 1.0) * 120));
}

// One cycle of a wave, `length` samples, from a function of the phase in [0, 1).
template <typename Wave>
ModSample cycle(const char* name, int length, int volume, Wave wave) {
    ModSample sample{name, {}, volume, true};
    // The phase stops one step short of 1, at 31/32 for 32 samples, so a repeated cycle does not
    // play its starting point twice.
    for (int i = 0; i < length; ++i) sample.data.push_back(toByte(wave(static_cast<double>(i) / length)));
    return sample;
}

ModSample kick() {
    // Played on C-2, the sample rate is 8,287 Hz.
    ModSample sample{"kick", {}, 64, false};
    // The phase is summed sample by sample because the frequency changes; multiplying the current
    // frequency by t would bend the sweep.
    double phase = 0;
    // 1240 samples last about 0.15 s at this rate. Another note would change both the length and
    // the pitch; band and outro play the kick at semitone 12, which is C-2.
    for (int i = 0; i < 1240; ++i) {
        const double t = i / 8287.0;
        // The pitch falls from 155 Hz towards 45 Hz; after 0.1 s it is near 50 Hz.
        phase += kTwoPi * (45 + 110 * std::exp(-t * 30)) / 8287.0;
        sample.data.push_back(toByte(std::sin(phase) * std::exp(-t * 14)));
    }
    return sample;
}

ModSample hat() {
    // Played on C-3: 16,574 Hz.
    ModSample sample{"hat", {}, 40, false};
    std::mt19937 noise(7);
    std::uniform_real_distribution<double> white(-1, 1);
    double previous = 0;
    // About 0.04 s at the rate above; band plays the hat at semitone 24, which is C-3.
    for (int i = 0; i < 660; ++i) {
        const double value = white(noise);
        // Subtracting the previous value removes the low frequencies and leaves a hiss. The
        // difference can reach 2 either way, so halving it brings it back within full scale.
        sample.data.push_back(toByte((value - previous) * 0.5 * std::exp(-i / 120.0)));
        previous = value;
    }
    return sample;
}

// Semitones count from the C of octave 1, so root 9 with tones 21, 24, 28 is an A under A, C and
// E.
struct Chord {
    int root;                  // bass semitone, octave 1
    std::array<int, 3> tones;  // arpeggio semitones, octave 2 and up
};
using Progression = std::array<Chord, 4>;
// One chord a bar; band takes them in order, so the order here is the harmony of the whole
// pattern.
constexpr Progression kHarbour{{
    {0, {12, 16, 19}},  // C
    {9, {21, 24, 28}},  // Am
    {5, {17, 21, 24}},  // F
    {7, {19, 23, 26}},  // G
}};
// The four chords of kHarbour in another order, beginning on Am.
constexpr Progression kFerry{{
    {9, {21, 24, 28}},  // Am
    {5, {17, 21, 24}},  // F
    {0, {12, 16, 19}},  // C
    {7, {19, 23, 26}},  // G
}};
constexpr Progression kLanterns{{
    {2, {14, 18, 21}},   // D
    {9, {21, 25, 28}},   // A
    {11, {23, 26, 30}},  // Bm
    {7, {19, 23, 26}},   // G
}};

using Melody = std::vector<std::pair<int, int>>;  // (row within the pattern, semitone)

// Bass, arpeggio and drums of four bars; the lead comes from `melody`.
ModPattern band(const Progression& progression, const Melody& melody, bool withDrums) {
    ModPattern pattern;
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& chord = progression[bar];
        // A bar is 16 rows, so the four bars start at rows 0, 16, 32 and 48.
        const int top = bar * 16;
        for (int row : {0, 6, 8, 14})
            pattern.note(top + row, kBassChannel, chord.root + (row == 8 ? 12 : 0), kBass);
        for (int step = 0; step < 8; ++step) {
            // Notes fall on even rows and run through the three tones, the last two an octave
            // higher: for C that is 12, 16, 19, 12, 16, 19, 24, 28.
            pattern.note(top + step * 2, kArpChannel, chord.tones[step % 3] + (step >= 6 ? 12 : 0), kArp);
            // The odd rows fade the note just played. The low digit lowers the volume on each tick
            // but the first, so at speed 6 a row takes off 5 x 4 = 20, from the arpeggio's 22 down
            // to 2.
            pattern.effect(top + step * 2 + 1, kArpChannel, kVolumeSlide, 0x04);
        }
        if (withDrums) {
            for (int row : {0, 8}) pattern.note(top + row, kDrumChannel, 12, kKick);
            // The beats the kick leaves free get the louder hat, at volume 24; the line below puts
            // hats at 12 between them. The three row lists share no row, so no drum overwrites
            // another.
            for (int row : {4, 12}) pattern.note(top + row, kDrumChannel, 24, kHat, kSetVolume, 0x18);
            for (int row : {2, 6, 10, 14}) pattern.note(top + row, kDrumChannel, 24, kHat, kSetVolume, 0x0C);
        }
    }
    // The lead fades a little on every row after its note.
    for (int row = 0; row < kRows; ++row) pattern.effect(row, kLeadChannel, kVolumeSlide, 0x01);
    // The melody has to come after the fades: a MOD cell holds one effect, and on a note's row the
    // vibrato takes the place of the slide.
    for (const auto& [row, semitone] : melody)
        pattern.note(row, kLeadChannel, semitone, kLead, kVibrato, 0x42);
    return pattern;
}

// Two bars of `melody`, then the tonic chord (`root`, lead `top`, arpeggio `third`) that slides away.
ModPattern outro(const Progression& progression, const Melody& melody, int root, int top, int third) {
    // band fills all four bars, so the second half is emptied before the closing chord goes in.
    // Notes in `melody` from row 32 on would be lost.
    ModPattern pattern = band(progression, melody, true);
    for (int row = 32; row < kRows; ++row) {
        // A fresh cell clears the effect along with the note, which also removes the fades band
        // left in the lead and arpeggio.
        for (int channel = 0; channel < kChannels; ++channel) pattern.rows[row][channel] = ModCell{};
    }
    pattern.note(32, kBassChannel, root, kBass);
    pattern.note(32, kLeadChannel, top, kLead, kVibrato, 0x32);
    pattern.note(32, kArpChannel, third, kArp);
    pattern.note(32, kDrumChannel, 12, kKick);
    // At speed 6 this slide takes 5 off the volume per row: the bass, the loudest at 52, is silent
    // after 11 rows, the lead at 44 after 9. Row 32 has no slide, so the chord is struck at full
    // volume.
    for (int row = 33; row < kRows; ++row) {
        for (int channel = 0; channel < kChannels - 1; ++channel)
            pattern.effect(row, channel, kVolumeSlide, 0x01);
    }
    // The slides reach silence within about a dozen rows; the song ends soon after.
    pattern.effect(47, kDrumChannel, kPatternBreak, 0);
    return pattern;
}

// Slow pads under a bell arpeggio, Fmaj7 - Em7 - Dm7 - Cmaj7, four seconds each, stereo.
std::vector<float> slowOrbit(int rate) {
    // Tone frequencies in Hz, one row a chord, from the lowest tone up.
    const std::array<std::array<double, 4>, 4> chords{{
        {174.61, 220.00, 261.63, 329.63},
        {164.81, 196.00, 246.94, 293.66},
        {146.83, 174.61, 220.00, 261.63},
        {130.81, 164.81, 196.00, 246.94},
    }};
    const double chordSeconds = 4.0;
    // The last chord starts at 12 s and sounds for 5.5 s, so 18 s in all leave half a second of
    // silence at the end.
    const double total = chordSeconds * chords.size() + 2.0;
    const auto frames = static_cast<std::size_t>(total * rate);
    // Two floats a frame, left then right, starting silent.
    std::vector<float> out(frames * 2, 0.0f);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        double left = 0;
        double right = 0;
        for (std::size_t c = 0; c < chords.size(); ++c) {
            const double start = c * chordSeconds;
            const double local = t - start;
            // A chord runs 1.5 s past its slot, so at most two chords sound at once.
            if (local < 0 || local > chordSeconds + 1.5) continue;
            // Pads swell in and overlap the next chord as they die away.
            const double envelope =
                std::min(local / 1.2, 1.0) * std::min(1.0, std::max(0.0, (chordSeconds + 1.5 - local) / 1.5));
            // Even-numbered tones lean left and odd ones right, 0.045 against 0.02, which spreads
            // the chord while both sides carry all of it.
            for (std::size_t n = 0; n < 4; ++n) {
                const double f = chords[c][n];
                // The overtone sits at 2.003 times the tone, not 2, so it drifts against it and
                // the timbre keeps moving: for 220 Hz by 0.66 cycles a second. Both run on the
                // global time `t`; their starting phase does not click because the envelope begins
                // at 0.
                const double voice = std::sin(kTwoPi * f * t) + 0.3 * std::sin(kTwoPi * f * 2.003 * t);
                (n % 2 == 0 ? left : right) += 0.045 * envelope * voice;
                (n % 2 == 0 ? right : left) += 0.02 * envelope * voice;
            }
            // Bells: the chord's tones two octaves up, one every half second.
            for (int step = 0; step < 8; ++step) {
                // A bell is dropped after 2 s, when its decay has brought it to exp(-6), about
                // 0.25 percent.
                const double onset = local - step * 0.5;
                if (onset < 0 || onset > 2.0) continue;
                // Multiplying by 3 modulo 4 visits the tones in the order 0, 3, 2, 1, twice a
                // chord; times 4 is two octaves up, 174.61 Hz becoming 698.44 Hz.
                const double f = chords[c][(step * 3) % 4] * 4;
                const double bell = std::exp(-onset * 3.0) *
                                    (std::sin(kTwoPi * f * onset) +
                                     0.25 * std::sin(kTwoPi * f * 2.76 * onset) * std::exp(-onset * 6));
                // Bells alternate sides: 0.35 gives the left 0.65 and the right 0.35 of the level,
                // and 0.65 the reverse.
                const double pan = step % 2 == 0 ? 0.35 : 0.65;
                left += 0.09 * bell * (1 - pan);
                right += 0.09 * bell * pan;
            }
        }
        out[i * 2] = static_cast<float>(left);
        out[i * 2 + 1] = static_cast<float>(right);
    }
    return out;
}

// A decaying sine burst: the common shape of the short effects.
std::vector<float> burst(int rate, double seconds, std::initializer_list<std::pair<double, double>> partials,
                         double decay) {
    // Fractions of a sample are cut off: 0.03 s at 22050 Hz is 661 samples.
    const auto count = static_cast<std::size_t>(seconds * rate);
    std::vector<float> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        // A rise over the first millisecond, about 22 samples at 22050 Hz, softens the start.
        const double attack = std::min(1.0, t / 0.001);
        double value = 0;
        for (const auto& [hertz, level] : partials) value += level * std::sin(kTwoPi * hertz * t);
        // `decay` is a rate per second. It should suit the length, or the end is cut off audibly:
        // 180 over 0.03 s leaves exp(-5.4), under half a percent.
        out[i] = static_cast<float>(attack * value * std::exp(-t * decay));
    }
    return out;
}

std::vector<float> chime(int rate) {
    // Two bell strokes, G5 then C6, with the inharmonic partials of a small bell.
    std::vector<float> out =
        burst(rate, 1.1, {{784.0, 0.35}, {784.0 * 2.76, 0.12}, {784.0 * 5.4, 0.05}}, 4.0);
    const std::vector<float> second =
        burst(rate, 0.95, {{1046.5, 0.35}, {1046.5 * 2.76, 0.12}, {1046.5 * 5.4, 0.05}}, 4.5);
    // The second stroke starts 0.15 s in and lasts 0.95 s, so it ends with the first, at 1.1 s.
    // The bound in the loop drops whatever a changed length would push past the end.
    const auto offset = static_cast<std::size_t>(0.15 * rate);
    for (std::size_t i = 0; i < second.size() && offset + i < out.size(); ++i) out[offset + i] += second[i];
    return out;
}

// A soft swish for turned pages: noise through a one-pole low-pass whose cut-off sweeps down.
std::vector<float> swish(int rate) {
    const auto count = static_cast<std::size_t>(0.22 * rate);
    std::vector<float> out(count);
    std::mt19937 noise(11);
    std::uniform_real_distribution<double> white(-1, 1);
    double low = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The share of the way `low` moves towards each new noise value: it falls from 0.4 towards
        // 0.05, and the smaller it is, the duller the sound.
        const double k = 0.05 + 0.35 * std::exp(-t * 12);
        // `low` stays between its old value and the noise, so within -1 to 1, and the output
        // within half of full scale.
        low += k * (white(noise) - low);
        // Rises over 30 ms, much slower than the attack in burst, so that it brushes in instead of
        // striking.
        const double envelope = std::min(1.0, t / 0.03) * std::exp(-t * 14);
        out[i] = static_cast<float>(0.5 * envelope * low);
    }
    return out;
}

// The five instruments every piece shares, with its own lead wave.
template <typename LeadWave>
void addInstruments(ModSong& song, LeadWave lead) {
    // The order must match the Instrument enum, since the patterns name samples by number: the
    // first one added is number 1.
    song.samples.push_back(cycle("bass", 64, 52, [](double p) {
        return 0.8 * std::sin(kTwoPi * p) + 0.2 * std::sin(2 * kTwoPi * p);
    }));
    song.samples.push_back(cycle("lead", 32, 44, lead));
    // A narrow pulse, high for a quarter of the cycle. The uneven levels keep its mean at -0.05,
    // close to zero.
    song.samples.push_back(cycle("arp", 32, 22, [](double p) { return p < 0.25 ? 0.7 : -0.3; }));
    song.samples.push_back(kick());
    song.samples.push_back(hat());
}

// The first pattern of a piece: the band without lead and drums, and the tempo.
ModPattern intro(const Progression& progression, int beatsPerMinute) {
    ModPattern pattern = band(progression, {}, false);
    // One MOD effect sets both: values below 32 are ticks per row, larger ones beats per minute,
    // hence two cells. At 6 ticks a beat takes four rows and a bar 16. With no drums or melody
    // here, neither cell loses a note, but the calls must follow band, which puts a fade in the
    // lead's first row.
    pattern.effect(0, kDrumChannel, kSetSpeed, 6);
    pattern.effect(0, kLeadChannel, kSetSpeed, beatsPerMinute);
    return pattern;
}

}  // namespace

ModSong harbourLights() {
    ModSong song;
    song.title = "Harbour Lights";
    // A triangle: it climbs from -1 to 1 over the first half of the cycle and falls back over the
    // second.
    addInstruments(song, [](double p) { return p < 0.5 ? 4 * p - 1 : 3 - 4 * p; });
    // Pattern numbers follow the order of these calls: 0 the intro, 1 and 2 the two melodies, 3
    // the outro.
    song.patterns.push_back(intro(kHarbour, 140));
    // Rows count through the whole pattern, 16 a bar: {32, 33} puts an A on the first beat of the
    // third bar, over the F chord.
    song.patterns.push_back(band(kHarbour,
                                 {{0, 28},
                                  {4, 31},
                                  {6, 33},
                                  {8, 31},
                                  {12, 28},
                                  {14, 26},
                                  {16, 24},
                                  {20, 28},
                                  {24, 26},
                                  {28, 24},
                                  {32, 33},
                                  {36, 31},
                                  {38, 29},
                                  {40, 28},
                                  {44, 26},
                                  {46, 24},
                                  {48, 26},
                                  {52, 28},
                                  {56, 31}},
                                 true));
    song.patterns.push_back(band(
        kHarbour,
        {{0, 31},  {2, 33},  {4, 31},  {8, 28},  {10, 26}, {12, 28}, {16, 33}, {20, 31}, {24, 28}, {28, 24},
         {32, 29}, {34, 28}, {36, 29}, {38, 33}, {40, 31}, {44, 29}, {48, 26}, {52, 31}, {56, 35}, {60, 33}},
        true));
    // Ends on the tonic C: bass 0 and lead 24 are both C, and the arpeggio's 16 is the E between
    // them.
    song.patterns.push_back(outro(kHarbour, {{0, 28}, {4, 31}, {8, 28}, {16, 24}, {24, 26}}, 0, 24, 16));
    // The intro returns halfway as a rest from the drums and sets the same tempo again. The outro
    // belongs at the end, as its break cuts it short at row 47. Nine patterns of 64 rows and 48
    // rows more, at 15/140 s each, last about 67 s.
    song.orders = {0, 1, 2, 1, 2, 0, 1, 2, 1, 3};
    return song;
}

ModSong nightFerry() {
    ModSong song;
    song.title = "Night Ferry";
    // A softer, rounder lead: a sine with a little of its octave.
    addInstruments(song,
                   [](double p) { return 0.85 * std::sin(kTwoPi * p) + 0.15 * std::sin(2 * kTwoPi * p); });
    song.patterns.push_back(intro(kFerry, 104));
    song.patterns.push_back(band(kFerry,
                                 {{0, 33},
                                  {8, 32},
                                  {12, 33},
                                  {16, 29},
                                  {24, 28},
                                  {28, 29},
                                  {32, 31},
                                  {40, 28},
                                  {44, 24},
                                  {48, 26},
                                  {56, 28}},
                                 true));
    song.patterns.push_back(band(kFerry,
                                 {{0, 28},
                                  {4, 29},
                                  {8, 31},
                                  {12, 33},
                                  {16, 33},
                                  {20, 31},
                                  {24, 29},
                                  {32, 28},
                                  {36, 24},
                                  {40, 28},
                                  {48, 31},
                                  {52, 29},
                                  {56, 26}},
                                 true));
    // Ends on A minor: 9 and 33 are A, 24 is the C that makes it minor.
    song.patterns.push_back(outro(kFerry, {{0, 33}, {8, 31}, {16, 29}, {24, 28}}, 9, 33, 24));
    // At 104 beats a minute a row lasts 15/104 s, so these 496 rows take about 72 s.
    song.orders = {0, 1, 2, 1, 2, 0, 1, 3};
    return song;
}

ModSong paperLanterns() {
    ModSong song;
    song.title = "Paper Lanterns";
    // A bright square lead.
    addInstruments(song, [](double p) { return p < 0.5 ? 0.6 : -0.6; });
    song.patterns.push_back(intro(kLanterns, 160));
    song.patterns.push_back(band(kLanterns,
                                 {{0, 26},
                                  {2, 30},
                                  {4, 33},
                                  {8, 30},
                                  {12, 28},
                                  {16, 28},
                                  {18, 33},
                                  {20, 32},
                                  {24, 28},
                                  {32, 30},
                                  {34, 33},
                                  {36, 35},
                                  {40, 33},
                                  {44, 31},
                                  {48, 30},
                                  {52, 31},
                                  {56, 28},
                                  {60, 26}},
                                 true));
    song.patterns.push_back(band(kLanterns,
                                 {{0, 33},
                                  {4, 30},
                                  {6, 28},
                                  {8, 26},
                                  {12, 30},
                                  {16, 33},
                                  {20, 35},
                                  {24, 33},
                                  {28, 32},
                                  {32, 35},
                                  {36, 33},
                                  {40, 31},
                                  {44, 30},
                                  {48, 31},
                                  {52, 30},
                                  {56, 28},
                                  {58, 30},
                                  {60, 26}},
                                 true));
    // Ends on D major: 2 and 26 are D, 18 is F sharp.
    song.patterns.push_back(outro(kLanterns, {{0, 26}, {4, 30}, {8, 33}, {16, 38}, {24, 33}}, 2, 26, 18));
    // The quickest piece has the longest list: 688 rows at 15/160 s each, 64.5 s.
    song.orders = {0, 1, 2, 1, 2, 0, 1, 2, 1, 2, 3};
    return song;
}

bool writeDemo(const std::string& dataDir) {
    const std::filesystem::path root(dataDir);
    const std::filesystem::path music = root / "Zelph Part";
    const std::filesystem::path sfx = root / "sfx";
    std::error_code error;
    // Folders that already exist are no error, so the demo can be written over an earlier one.
    // These overloads report through `error` instead of throwing.
    std::filesystem::create_directories(music, error);
    std::filesystem::create_directories(sfx, error);
    // Each effect's rate goes both to the function that computes it and to the writer. If the two
    // differed, the sound would play at the wrong pitch and length; the same holds for the 44100
    // given twice for the stream.
    constexpr int kEffectRate = 22050;
    // The chain stops at the first failure: files written before it stay, and the later sounds are
    // not even computed.
    return writeMod((music / "Harbour Lights.mod").string(), harbourLights()) &&
           writeMod((music / "Night Ferry.mod").string(), nightFerry()) &&
           writeMod((music / "Paper Lanterns.mod").string(), paperLanterns()) &&
           writeSound((music / "Slow Orbit.ogg").string(), FileKind::Ogg, 44100, 2, slowOrbit(44100)) &&
           writeSound((sfx / "click.wav").string(), FileKind::Wav, kEffectRate, 1,
                      burst(kEffectRate, 0.03, {{1800.0, 0.5}, {3100.0, 0.2}}, 180.0)) &&
           writeSound((sfx / "tick.wav").string(), FileKind::Wav, kEffectRate, 1,
                      burst(kEffectRate, 0.02, {{3000.0, 0.3}}, 300.0)) &&
           writeSound((sfx / "chime.wav").string(), FileKind::Wav, kEffectRate, 1, chime(kEffectRate)) &&
           writeSound((sfx / "swish.wav").string(), FileKind::Wav, kEffectRate, 1, swish(kEffectRate));
}

}  // namespace quintora::soundgen
