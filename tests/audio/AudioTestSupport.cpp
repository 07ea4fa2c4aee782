// Fixture files are synthesized, never downloaded: the tests know exactly what each one holds.
#include "AudioTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "ModuleFile.h"
#include "SoundFile.h"
#include "audio/Playlist.h"
#include "audio/SoundSystem.h"

namespace quintora::testing {
namespace {

namespace sg = quintora::soundgen;

// At 44,100 frames a second one period is exactly 100 frames, so half a second holds 220.5 periods
// and about 441 sign changes.
constexpr double kToneHertz = 441.0;

// The folder is made on the first call and its path kept for the rest of the process; the trailing
// slash lets callers append a file name directly.
const std::string& fixtureFolder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "quintora-audio-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        return std::string(made != nullptr ? made : ".") + "/";
    }();
    return folder;
}

// Removes the fixture folder when the test process ends.
struct FolderCleanup {
    std::string folder;  // a copy: the static it comes from may be gone by then
    ~FolderCleanup() {
        std::error_code error;
        // The overload with an error code reports a failure instead of throwing, since an
        // exception leaving a destructor would end the process.
        std::filesystem::remove_all(folder, error);
    }
};

bool writeFixture(const std::string& name, const std::string& path) {
    const auto tone = [&](sg::FileKind kind, double seconds, double level) {
        return sg::writeSound(path, kind, 44100, 2, sg::sineFrames(44100, 2, kToneHertz, seconds, level));
    };
    if (name == "tone.wav") return tone(sg::FileKind::Wav, 0.5, 0.5);
    if (name == "tone.flac") return tone(sg::FileKind::Flac, 0.5, 0.5);
    if (name == "tone.ogg") return tone(sg::FileKind::Ogg, 0.5, 0.5);
    if (name == "tone.mp3") return tone(sg::FileKind::Mp3, 0.5, 0.5);
    if (name == "long.ogg") return tone(sg::FileKind::Ogg, 2.0, 0.5);
    if (name == "long.wav") return tone(sg::FileKind::Wav, 2.0, 0.5);
    if (name == "blip.wav") return tone(sg::FileKind::Wav, 0.1, 0.1);
    if (name == "three.mod") return sg::writeMod(path, sg::testModule(3));
    if (name == "notaudio.txt") {
        std::ofstream out(path);
        out << "These words are not a sound.\n";
        return static_cast<bool>(out);
    }
    // An unknown name ends here and fails the expectation in fixture(), so a new fixture needs its
    // own branch above.
    return false;
}

}  // namespace

std::string fixture(const std::string& name) {
    // Built on the first call, after its initializer has made the folder; its destructor runs at
    // process exit, not between tests.
    static FolderCleanup cleanup{fixtureFolder()};
    static std::map<std::string, std::string> made;
    if (const auto it = made.find(name); it != made.end()) return it->second;
    const std::string path = fixtureFolder() + name;
    EXPECT_TRUE(writeFixture(name, path)) << "fixture " << name;
    // Later requests return the stored path without writing the file again, so tests share it and
    // must not change it.
    made.emplace(name, path);
    return path;
}

std::string freshFolder(const std::string& name) {
    fixture("notaudio.txt");  // makes sure the fixture folder is cleaned up
    const std::string folder = fixtureFolder() + name + "/";
    std::error_code error;
    // Asking for the same name again empties the folder an earlier caller got.
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    return folder;
}

// Frame n is samples 2n and 2n + 1: frames [10, 20) sum samples 20 to 39 and divide by 20. An
// empty range gives 0 before the division.
double Rendered::rms(std::size_t from, std::size_t to) const {
    if (to == 0 || to > frames()) to = frames();
    if (from >= to) return 0.0;
    double sum = 0;
    for (std::size_t i = from * 2; i < to * 2; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>((to - from) * 2));
}

double Rendered::peak() const {
    double best = 0;
    for (float s : samples) best = std::max(best, static_cast<double>(std::fabs(s)));
    return best;
}

// Zero counts as positive, so left samples -0.1, 0, 0.2, -0.3 give 2. A change between frame from
// - 1 and from is not counted.
int Rendered::zeroCrossings(std::size_t from, std::size_t to) const {
    if (to == 0 || to > frames()) to = frames();
    int count = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if ((samples[(i - 1) * 2] < 0) != (samples[i * 2] < 0)) ++count;
    }
    return count;
}

std::size_t Rendered::firstSound(float threshold) const {
    for (std::size_t i = 0; i < frames(); ++i) {
        if (std::fabs(samples[i * 2]) > threshold || std::fabs(samples[i * 2 + 1]) > threshold) return i;
    }
    return frames();
}

std::size_t framesOf(double seconds) {
    // Rounds to the nearest frame, because a product such as 0.29 * 100 lies just below 29 in
    // floating point and a plain cast would drop a frame.
    return static_cast<std::size_t>(std::lround(seconds * Mixer::kRate));
}

Rendered render(Mixer& mixer, double seconds) {
    Rendered out;
    out.samples.resize(framesOf(seconds) * 2);
    // Blocks of the mix step, so the tests mix as the callback does.
    for (std::size_t done = 0; done < out.frames(); done += Mixer::kBufferFrames) {
        // The last block is cut to the frames left, so two and a half blocks render as full, full,
        // half.
        const std::size_t count = std::min<std::size_t>(Mixer::kBufferFrames, out.frames() - done);
        mixer.render(&out.samples[done * 2], count);
    }
    return out;
}

void OfflineSound::SetUp() {
    installMixer(Mixer::createOffline(), true);
}

void OfflineSound::TearDown() {
    ::testing::internal::CaptureStdout();
    // Runs while the mixer is still installed; what it prints is captured and dropped.
    releaseSounds();
    ::testing::internal::GetCapturedStdout();
    // The playlist outlives the test, so a pause left set would carry over into the next one.
    playlist().musicPaused = false;
    installMixer(nullptr, false);
}

// Usable only between SetUp, which installs the mixer, and TearDown, which replaces it with null.
Mixer& OfflineSound::mixer() {
    return *activeMixer();
}

}  // namespace quintora::testing
