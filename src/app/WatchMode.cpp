// The watch mode: the gathering of changes, the reload that keeps the page, and the panel over the magazine.
#include "app/WatchMode.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/KeptView.h"
#include "app/LoadReport.h"
#include "audio/Playlist.h"
#include "audio/SfxCache.h"
#include "gfx/GraphicsDevice.h"
#include "platform/ContentSource.h"
#include "scene/Command.h"
#include "scene/SceneState.h"

namespace quintora {

namespace {

constexpr int kMargin = 8;
constexpr int kPadding = 6;
constexpr int kLineStep = 14;
constexpr int kReloadedWidth = 84;
constexpr std::uint32_t kFailureBackground = 0xE0401010u;
constexpr std::uint32_t kReloadedBackground = 0xE0104010u;
constexpr std::uint32_t kTextColour = 0xFFFFFFFFu;

// The names, sizes and times of the music folder's files: the playlist is read again only when they change.
std::string musicFolderStamp() {
    namespace fs = std::filesystem;
    // The stamp is empty when the folder is not found. The error_code overloads keep a file that
    // vanishes during the scan from throwing; its line then holds error values and so still
    // differs from the old one.
    std::string stamp, folder;
    if (contentSource().locate(kMusicFolder, folder) != ContentStatus::Found) return stamp;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileError;
        stamp += it->path().filename().string() + ":" + std::to_string(it->file_size(fileError)) + ":" +
                 std::to_string(it->last_write_time(fileError).time_since_epoch().count()) + "\n";
    }
    return stamp;
}

// The signed difference keeps the comparison right when the 32-bit clock wraps: with due
// 0xFFFFFFFB and now 5 it is 10, so the time is reached. The two times must lie less than 2^31 ms
// apart.
bool reached(std::uint32_t now, std::uint32_t due) {
    return static_cast<std::int32_t>(now - due) >= 0;
}

}  // namespace

WatchMode::WatchMode(std::string runLine) : runLine_(std::move(runLine)) {}

bool WatchMode::watch(const std::string& folder) {
    musicStamp_ = musicFolderStamp();
    return watcher_.watch(folder);
}

void WatchMode::afterEvents(std::uint32_t now) {
    // The watcher is asked on every call, but only the first change sets the due time: one seen at
    // 1000 reloads at the first call from 1200 on, even if another file is saved at 1150.
    if (watcher_.changed(now) && !pending_) {
        pending_ = true;
        dueAt_ = now + kGatherMs;
    }
    if (pending_ && reached(now, dueAt_)) {
        pending_ = false;
        reload();
        return;
    }
    if (!reloadedShown_) return;
    // reload() gets no clock reading, so the time starts at the next call and a slow load takes
    // nothing from it: first seen at 5000, the panel goes at 6000.
    if (!reloadedTimed_) {
        reloadedTimed_ = true;
        reloadedUntil_ = now + kReloadedMs;
    } else if (reached(now, reloadedUntil_)) {
        reloadedShown_ = false;
        panel_.clear();
        sceneState().redrawNeeded = true;
    }
}

bool WatchMode::reload() {
    // Taken before the load, which replaces the items it describes.
    const KeptView view = rememberView();
    // Changed effects go first, so that the Load handlers of the new document preload them anew.
    sfxCache().dropChanged();
    std::vector<std::string> failure;
    if (!reloadDocumentWatched(failure)) {
        // A reload refused while another load runs says nothing; the panel stays as it was.
        if (failure.empty()) return false;
        failure.resize(std::min(failure.size(), kPanelLines));
        panel_ = std::move(failure);
        reloadedShown_ = false;
        sceneState().redrawNeeded = true;
        return false;
    }
    // Unchanged music plays on across a reload; only a differing stamp clears the list and starts
    // it over.
    const std::string music = musicFolderStamp();
    if (music != musicStamp_) {
        musicStamp_ = music;
        playlist().clear();
        scanMusicFolder(playlist(), [](int) {});
        startMusic();
    }
    const bool kept = restoreView(view);
    // A kept page already shows what the author was looking at, so the command line runs only when
    // restoring failed.
    if (!kept && !runLine_.empty()) runUnattached(runLine_);
    panel_ = {"Reloaded"};
    reloadedShown_ = true;
    reloadedTimed_ = false;
    sceneState().redrawNeeded = true;
    return true;
}

void WatchMode::drawOverlay() {
    if (panel_.empty()) return;
    GraphicsDevice& device = graphics();
    // On a device 800 wide a failure panel is 784 wide; five lines make it 5 * 14 + 12 = 82 high.
    const int width = reloadedShown_ ? kReloadedWidth : device.width() - 2 * kMargin;
    const int height = static_cast<int>(panel_.size()) * kLineStep + 2 * kPadding;
    device.setScissorTest(false);
    device.fillRect({kMargin, kMargin, kMargin + width, kMargin + height},
                    reloadedShown_ ? kReloadedBackground : kFailureBackground);
    // Without a batch or font the coloured background still appears, just without text.
    if (!device.spriteBatch || !device.textFont || !device.spriteBatch->begin()) return;
    device.spriteBatch->setTransform({1, 1, 0, 0});
    int top = kMargin + kPadding;
    for (const std::string& line : panel_) {
        const PixelRect box{kMargin + kPadding, top, kMargin + width - kPadding, top + kLineStep};
        device.textFont->drawText(line, box, kTextColour);
        top += kLineStep;
    }
    device.spriteBatch->end();
}

}  // namespace quintora
