// The text files one document load has read, kept until the player's check of that document has run, so
// that the check takes what the loader read instead of opening every file again.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>

namespace quintora {

// Keyed by the name as written and the byte bound it was read with: the same file read with another
// bound is another text. Holds nothing while it is not recording. Main thread only.
class TextFileMemo {
  public:
    // From now on every text file read is kept.
    void start() { recording_ = true; }
    // Forgets what was kept and keeps nothing more.
    void stop();
    bool recording() const { return recording_; }

    void keep(const std::string& name, std::size_t maxBytes, const std::string& text);
    // The text read under `name` with `maxBytes`, or null when it was not read while recording.
    const std::string* find(const std::string& name, std::size_t maxBytes) const;

  private:
    bool recording_ = false;
    std::map<std::pair<std::string, std::size_t>, std::string> texts_;
};

// The process-wide TextFileMemo, filled by readTextFile.
TextFileMemo& textFileMemo();

}  // namespace quintora
