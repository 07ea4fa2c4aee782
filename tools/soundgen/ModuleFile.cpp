// The M.K. layout: a 20-byte title, 31 sample headers of 30 bytes, the order table, the tag, then the
// patterns (64 rows x 4 channels x 4 bytes) and the sample data. Every word is big-endian.
#include "ModuleFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace quintora::soundgen {
namespace {

// Turns a song held in memory into the bytes of a module file and saves them. The pattern methods
// fill cells, encodeMod packs title, headers, orders, cells and sample data in file order, and
// writeMod puts the result on disk. An empty byte vector is the one failure signal between the
// two, so a song that breaks a limit leaves no file behind.
constexpr int kMaxSamples = 31;
constexpr int kMaxPatterns = 64;

// Cuts longer text and pads shorter text with zeros, so the fields after it keep their fixed
// offsets.
void putText(std::vector<std::uint8_t>& out, const std::string& text, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
}

void putWord(std::vector<std::uint8_t>& out, std::size_t value) {
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

}  // namespace

// Replaces the whole cell, including an effect set earlier, so a separate effect() on the same
// cell must come after it.
void ModPattern::note(int row, int channel, int semitone, int sample, int effectNumber, int param) {
    rows[row][channel] = ModCell{sample, semitone, effectNumber, param};
}

void ModPattern::effect(int row, int channel, int effectNumber, int param) {
    rows[row][channel].effect = effectNumber;
    rows[row][channel].param = param;
}

int modPeriod(int semitone) {
    // Twelve semitones halve the period: 0 gives 856, 12 gives 428, 35 gives 113.
    return static_cast<int>(std::lround(856.0 / std::pow(2.0, semitone / 12.0)));
}

std::vector<std::uint8_t> encodeMod(const ModSong& song) {
    if (song.samples.size() > kMaxSamples || song.patterns.empty() || song.patterns.size() > kMaxPatterns ||
        song.orders.empty() || song.orders.size() > 128) {
        return {};
    }
    std::vector<std::uint8_t> out;
    putText(out, song.title, 20);
    for (int i = 0; i < kMaxSamples; ++i) {
        const ModSample* sample = i < static_cast<int>(song.samples.size()) ? &song.samples[i] : nullptr;
        // Lengths are stored in 16-bit words, so 33 bytes count as 16 words; the data loop below
        // drops the same odd byte.
        const std::size_t words = sample != nullptr ? sample->data.size() / 2 : 0;
        putText(out, sample != nullptr ? sample->name : "", 22);
        putWord(out, words);
        out.push_back(0);  // finetune
        out.push_back(static_cast<std::uint8_t>(sample != nullptr ? std::clamp(sample->volume, 0, 64) : 0));
        putWord(out, 0);
        // A loop length of one word marks a sample that does not repeat.
        putWord(out, sample != nullptr && sample->loop ? words : 1);
    }
    out.push_back(static_cast<std::uint8_t>(song.orders.size()));
    out.push_back(127);
    for (int i = 0; i < 128; ++i) {
        out.push_back(
            static_cast<std::uint8_t>(i < static_cast<int>(song.orders.size()) ? song.orders[i] : 0));
    }
    putText(out, "M.K.", 4);
    // The file holds patterns up to the highest one the orders name.
    const int stored = *std::max_element(song.orders.begin(), song.orders.end()) + 1;
    // An order naming a pattern the song lacks discards everything built so far.
    if (stored > static_cast<int>(song.patterns.size())) return {};
    for (int p = 0; p < stored; ++p) {
        for (const auto& row : song.patterns[p].rows) {
            for (const ModCell& cell : row) {
                // The sample number is split around the 12-bit period: sample 1, semitone 12
                // (period 428, 0x1AC), effect 0xF and param 1 become 01 AC 1F 01. Period 0 means
                // no note.
                const int period = cell.semitone >= 0 ? modPeriod(cell.semitone) : 0;
                out.push_back(static_cast<std::uint8_t>((cell.sample & 0xF0) | ((period >> 8) & 0x0F)));
                out.push_back(static_cast<std::uint8_t>(period & 0xFF));
                out.push_back(static_cast<std::uint8_t>(((cell.sample & 0x0F) << 4) | (cell.effect & 0x0F)));
                out.push_back(static_cast<std::uint8_t>(cell.param & 0xFF));
            }
        }
    }
    for (const ModSample& sample : song.samples) {
        for (std::size_t i = 0; i < sample.data.size() / 2 * 2; ++i)
            out.push_back(static_cast<std::uint8_t>(sample.data[i]));
    }
    return out;
}

bool writeMod(const std::string& path, const ModSong& song) {
    const std::vector<std::uint8_t> bytes = encodeMod(song);
    // Checked before opening, because opening truncates a file already at the path.
    if (bytes.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

ModSong testModule(int orders) {
    ModSong song;
    song.title = "quintora test";
    ModSample tone;
    tone.name = "square";
    // One 32-byte cycle, half high and half low; at 8,287 Hz it sounds at about 259 Hz.
    for (int i = 0; i < 32; ++i) tone.data.push_back(static_cast<std::int8_t>(i < 16 ? 80 : -80));
    tone.loop = true;
    song.samples.push_back(tone);
    for (int k = 0; k < orders; ++k) {
        ModPattern pattern;
        pattern.note(0, 0, 12 + 2 * k, 1, kSetSpeed, 1);
        // Rows count from 0, so a break on row 9 lets ten rows play.
        pattern.effect(9, 1, kPatternBreak, 0);
        song.patterns.push_back(pattern);
        song.orders.push_back(k);
    }
    return song;
}

}  // namespace quintora::soundgen
