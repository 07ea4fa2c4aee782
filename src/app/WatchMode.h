// The authoring mode of `quintora --watch`: the magazine is reloaded when one of its files changes, the
// author stays on the page, and a small panel over the magazine says how the reload went ("Reloaded" for
// about a second, or the findings that stopped it until the next reload that succeeds). The panel is only
// drawn: every input goes to the magazine as in a normal run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/FrameLoop.h"
#include "platform/FileWatcher.h"

namespace quintora {

class WatchMode : public FrameHook {
  public:
    // Changes are gathered this long after the first one, so that a save of several files reloads once.
    static constexpr std::uint32_t kGatherMs = 200;
    // How long "Reloaded" stays after a reload that succeeded.
    static constexpr std::uint32_t kReloadedMs = 1000;
    // At most this many findings are shown.
    static constexpr std::size_t kPanelLines = 5;

    // `runLine` runs again after a reload that could not keep the page (empty: nothing).
    explicit WatchMode(std::string runLine);

    // Watches `folder` (the magazine's data/) and everything below it; false when it cannot be read.
    bool watch(const std::string& folder);

    void afterEvents(std::uint32_t now) override;
    void drawOverlay() override;

    // Reloads at once, keeping the page: the items that keep their names take their shown state and the
    // keyboard target from before. Changed sound effects are read again at their next request, and a
    // changed music folder is read again and starts from its first track. Returns whether the document
    // loaded.
    bool reload();

    // What the panel shows now; empty when it is not shown.
    const std::vector<std::string>& panelLines() const { return panel_; }

  private:
    FileWatcher watcher_;
    std::string runLine_;
    std::string musicStamp_;  // the music folder's files when it was last read
    bool pending_ = false;    // a change waits for its gathering time to pass
    std::uint32_t dueAt_ = 0;
    std::vector<std::string> panel_;
    bool reloadedShown_ = false;  // the panel says "Reloaded" and goes at reloadedUntil_
    bool reloadedTimed_ = false;  // reloadedUntil_ is set (from the first reading after the reload)
    std::uint32_t reloadedUntil_ = 0;
};

}  // namespace quintora
