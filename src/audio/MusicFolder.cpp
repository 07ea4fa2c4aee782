// The start-up scan of the music folder. The platform's listing order differs between file systems, so
// the names are sorted as the content's original platform lists them: compared with their letters
// upper-cased, so that "_", "[", "]", "^" and "`" come after the letters ("TrackB" before "Track_2").
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "audio/MusicModule.h"
#include "audio/MusicStream.h"
#include "audio/Playlist.h"
#include "audio/SoundSystem.h"
#include "platform/ContentSource.h"

namespace quintora {
namespace {

constexpr int kProgressPerTrack = 511;

char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Names equal but for letter case, which a case-sensitive file system can hold side by side, keep their
// byte order, so the order never depends on the listing.
bool nameBefore(const std::string& a, const std::string& b) {
    const auto upperLess = [](char x, char y) {
        return static_cast<unsigned char>(upperAscii(x)) < static_cast<unsigned char>(upperAscii(y));
    };
    const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), upperLess);
    const bool greater = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), upperLess);
    return less || (!greater && a < b);
}

bool isStreamName(const std::string& path) {
    if (path.size() < 4) return false;
    const std::string tail = path.substr(path.size() - 4);
    return tail == ".mp3" || tail == ".ogg";
}

}  // namespace

bool MusicBudget::admits(const std::string& path) {
    // Only the size counts here: the track itself is opened when it loads, so an archive's entry is not
    // inflated for this.
    std::uint64_t bytes = 0;
    contentFileSize(path, contentLimits::kSoundFileBytes, bytes);
    last_ = isStreamName(path) ? std::uint64_t{256} << 10 : (std::uint64_t{1} << 20) + 2 * bytes;
    return kept_ < kMaxTracks && (kept_ == 0 || last_ <= kBudgetBytes - std::min(spent_, kBudgetBytes));
}

void MusicBudget::keep() {
    ++kept_;
    spent_ += last_;
}

std::vector<std::string> musicFolderFiles(const std::string& folder) {
    std::vector<std::string> names;
    listContent(folder, names);
    std::sort(names.begin(), names.end(), nameBefore);
    return names;
}

void scanMusicFolder(Playlist& list, const ScanProgress& progress, const std::string& folder) {
    // With sound off nothing could load: the scan stays quiet instead of failing on every file.
    if (!soundEnabled()) return;
    list.scan = Playlist::Scan{true, folder, {}};
    MusicBudget budget;
    for (const std::string& name : musicFolderFiles(folder)) {
        const std::string path = folder + name;
        if (!budget.admits(path)) {
            std::fprintf(stderr,
                         "Music folder: %s and the files after it are left out: the player keeps at most %zu "
                         "tracks and %llu MB of them\n",
                         path.c_str(), MusicBudget::kMaxTracks,
                         static_cast<unsigned long long>(MusicBudget::kBudgetBytes >> 20));
            break;
        }
        std::unique_ptr<SoundChannel> track;
        if (isStreamName(path)) {
            track = std::make_unique<MusicStream>(path);
        } else {
            track = std::make_unique<MusicModule>(path);
        }
        track->SetLoop(false);
        int delta = 0;
        if (track->IsLoaded()) {
            list.append(std::move(track));
            delta = kProgressPerTrack;
            budget.keep();
        } else {
            list.scan.skipped.insert(name);
        }
        if (progress) progress(delta);
    }
}

}  // namespace quintora
