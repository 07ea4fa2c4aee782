// Sound effects by file name: each PlaySfx text is loaded once into the cache and played from there.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>

#include "audio/SoundSample.h"
#include "scene/Vec3.h"

namespace quintora {

class Item;
struct SampleData;

// Owns its samples, keyed by the PlaySfx text exactly as written (two spellings of one file are two
// entries). It only grows; a sample that failed to load stays, so its file is tried once. Main thread.
class SfxCache {
  public:
    // The sample cached under `name`, or null.
    SoundSample* find(const std::string& name) const;
    // Loads `name` (SetLoop(false)) and appends it; returns it whether or not it loaded. A file that
    // loads() decoded is not decoded again.
    SoundSample* add(const std::string& name);
    std::size_t size() const { return samples_.size(); }
    // Whether the effect `name` loads, for the player's check: the cached sample's answer, or else the
    // file decoded now and held for the first add(name). The cache itself does not change, so PlaySfx
    // behaves as if the check had never asked.
    bool loads(const std::string& name);
    // Destroys every sample, front to back, and whatever loads() holds.
    void clear();
    // Destroys the samples whose files changed (or appeared, or went) since they were loaded, so that the
    // next request reads them again; the watch mode's reload. Returns how many went.
    std::size_t dropChanged();

  private:
    std::list<std::unique_ptr<SoundSample>> samples_;
    std::map<std::string, std::shared_ptr<const SampleData>> decoded_;
    std::map<std::string, std::string> versions_;  // name -> size and time of its file when loaded
};

// The process-wide SfxCache.
SfxCache& sfxCache();

// Plays the effect file `args` from its start, loading it on first use, and returns true. While a document
// loads, the first request of a file only loads it, silently, and returns false: magazines preload their
// effects from Load handlers, and the false result lets the Load event bubble on. After the load the first
// request is heard too. With sound off nothing is created (true); a file that does not load stays silent.
bool PlaySfx(std::string args, Vec3 position, Item* sender);

}  // namespace quintora
