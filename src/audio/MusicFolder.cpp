// The start-up scan of the music folder. The platform's listing order differs between file systems, so
// the names are sorted as the content's original platform lists them: compared with their letters
// upper-cased, so that "_", "[", "]", "^" and "`" come after the letters ("TrackB" before "Track_2").
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "audio/MusicModule.h"
#include "audio/MusicStream.h"
#include "audio/Playlist.h"
#include "audio/SoundSystem.h"
#include "platform/ContentPath.h"

namespace quintora {
namespace {

constexpr int kProgressPerTrack = 511;

// The most tracks the scan keeps, and the memory they may take together: a folder of thousands of links
// to one small module would otherwise hold a loaded module for each. The scan stops at the first file
// past either bound; the tracks before it play as always.
constexpr std::size_t kMaxTracks = 128;
constexpr std::uint64_t kTrackBudgetBytes = std::uint64_t{256} << 20;

// What a loaded track is counted as, from its file's size: a module keeps about a megabyte of player
// state besides its samples, which can take more room than the file; a stream reads its file as it plays.
std::uint64_t trackCost(const std::string& path, bool stream) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(resolveContentPath(path), error);
    const std::uint64_t bytes = error ? 0 : size;
    return stream ? std::uint64_t{256} << 10 : (std::uint64_t{1} << 20) + 2 * bytes;
}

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

std::vector<std::string> regularFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(resolveContentPath(folder), error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code kindError;
        if (it->is_regular_file(kindError)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end(), nameBefore);
    return names;
}

bool isStreamName(const std::string& path) {
    if (path.size() < 4) return false;
    const std::string tail = path.substr(path.size() - 4);
    return tail == ".mp3" || tail == ".ogg";
}

}  // namespace

void scanMusicFolder(Playlist& list, const ScanProgress& progress, const std::string& folder) {
    // With sound off nothing could load: the scan stays quiet instead of failing on every file.
    if (!soundEnabled()) return;
    std::size_t kept = 0;
    std::uint64_t spent = 0;
    for (const std::string& name : regularFiles(folder)) {
        const std::string path = folder + name;
        const std::uint64_t cost = trackCost(path, isStreamName(path));
        // The first track always has room, so that one large module still plays.
        if (kept == kMaxTracks ||
            (kept > 0 && cost > kTrackBudgetBytes - std::min(spent, kTrackBudgetBytes))) {
            std::fprintf(stderr,
                         "Music folder: %s and the files after it are left out: the player keeps at most %zu "
                         "tracks and %llu MB of them\n",
                         path.c_str(), kMaxTracks, static_cast<unsigned long long>(kTrackBudgetBytes >> 20));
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
            ++kept;
            spent += cost;
        }
        if (progress) progress(delta);
    }
}

}  // namespace quintora
