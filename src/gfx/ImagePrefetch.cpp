/*
 * Hands out decoded pictures by path, each at most once per start(). A worker moves a slot from
 * Queued through Busy to Done, and take() ends it as Taken, directly from Queued if no worker got
 * there first. One mutex guards slot states and the byte count, while decoding runs outside it.
 * start() and stop() must not overlap a take(), which may be waiting on a slot they clear.
 */
#include "gfx/ImagePrefetch.h"

#include <utility>

namespace quintora {

namespace {

std::size_t pixelBytes(const TextureEntry& entry) {
    // sizeof does not evaluate its operand, so an empty picture is fine here and counts 0 bytes.
    return entry.pixels.size() * sizeof(entry.pixels[0]);
}

}  // namespace

void ImagePrefetch::start(const std::vector<std::string>& paths, Decode decode, unsigned workers) {
    stop();
    decode_ = std::move(decode);
    stopping_ = false;
    next_ = 0;
    held_ = 0;
    // The slots are complete before the first thread starts and never grow afterwards, so
    // references to them stay valid while unlocked.
    for (const std::string& path : paths) {
        if (byPath_.count(path) != 0) continue;
        byPath_[path] = slots_.size();
        slots_.push_back(Slot{path, State::Queued, false, TextureEntry{}});
    }
    if (slots_.empty()) return;
    for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

void ImagePrefetch::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        while (next_ < slots_.size() && slots_[next_].state != State::Queued) ++next_;
        if (stopping_ || next_ == slots_.size()) return;
        // Pictures decoded ahead of the loader wait for it to take them; once they hold enough memory,
        // the workers wait too. The loader decodes what it needs meanwhile, so this never stalls it.
        if (held_ >= kMaxHeldBytes) {
            // Woken by a take() or by stop(), the loop checks everything again, so a spurious wake
            // does no harm.
            changed_.wait(lock);
            continue;
        }
        Slot& slot = slots_[next_];
        slot.state = State::Busy;
        const std::string path = slot.path;
        lock.unlock();
        TextureEntry entry;
        const bool decoded = decode_(path, entry);
        lock.lock();
        Slot& done = slots_[byPath_[path]];
        done.entry = std::move(entry);
        done.decoded = decoded;
        done.state = State::Done;
        // Added only after decoding, so each worker may overshoot the limit by one picture.
        held_ += pixelBytes(done.entry);
        changed_.notify_all();
    }
}

bool ImagePrefetch::take(const std::string& path, TextureEntry& entry, bool& prefetched) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto found = byPath_.find(path);
    prefetched = found != byPath_.end() && slots_[found->second].state != State::Taken;
    if (!prefetched) return false;
    Slot& slot = slots_[found->second];
    if (slot.state == State::Queued) {
        slot.state = State::Taken;
        lock.unlock();
        return decode_(path, entry);
    }
    changed_.wait(lock, [&slot] { return slot.state == State::Done; });
    // Subtract before the move below empties the pixels.
    held_ -= pixelBytes(slot.entry);
    slot.state = State::Taken;
    entry.width = slot.entry.width;
    entry.height = slot.entry.height;
    entry.pixels = std::move(slot.entry.pixels);
    changed_.notify_all();
    return slot.decoded;
}

void ImagePrefetch::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    // Workers waiting on the memory limit must wake to see stopping_, or join() would hang.
    changed_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
    slots_.clear();
    byPath_.clear();
    held_ = 0;
}

}  // namespace quintora
