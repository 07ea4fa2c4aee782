// Decoding the pictures a document is about to name on worker threads while the loader builds its items,
// so that a load costs about the slowest picture rather than the sum of all of them. The texture cache
// takes the results in the loader's order; whatever the loader asks for before a worker has begun it is
// decoded on the asking thread, so nobody ever waits for a picture no thread is decoding.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gfx/TextureCache.h"

namespace quintora {

class ImagePrefetch {
  public:
    // Decodes a file at `path` into an entry's width, height and pixels; false when it does not decode.
    // Called on the worker threads, so it must touch nothing shared.
    using Decode = std::function<bool(const std::string& path, TextureEntry& entry)>;

    ImagePrefetch() = default;
    ~ImagePrefetch() { stop(); }
    ImagePrefetch(const ImagePrefetch&) = delete;
    ImagePrefetch& operator=(const ImagePrefetch&) = delete;

    // Starts `workers` threads over `paths` in order (duplicates once). Decoded pictures that nobody has
    // taken yet hold at most about kMaxHeldBytes of pixels; past that the workers wait.
    void start(const std::vector<std::string>& paths, Decode decode, unsigned workers);
    // The picture at `path`: waits for the worker decoding it, or decodes it here when no worker has begun
    // it. False in `prefetched` when `path` was not among those started (or was taken before): the caller
    // decodes it itself. Returns whether it decoded.
    bool take(const std::string& path, TextureEntry& entry, bool& prefetched);
    // Ends the workers and drops every picture nobody took.
    void stop();

    static constexpr std::size_t kMaxHeldBytes = 256u << 20;

  private:
    enum class State { Queued, Busy, Done, Taken };
    struct Slot {
        std::string path;
        State state = State::Queued;
        bool decoded = false;
        TextureEntry entry;
    };

    void work();

    Decode decode_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Slot> slots_;
    std::map<std::string, std::size_t> byPath_;
    std::size_t next_ = 0;  // slots before it are no longer queued
    std::size_t held_ = 0;  // bytes of pixels decoded and not yet taken
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace quintora
