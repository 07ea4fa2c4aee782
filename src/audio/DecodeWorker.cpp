// A 10 ms period keeps a one-second ring far ahead of the callback even at double speed, while a wake-up
// after a seek or a new stream fills the first chunk without waiting for the period.
#include "audio/DecodeWorker.h"

#include <chrono>

namespace quintora {

DecodeWorker::DecodeWorker(std::function<void()> pass) : pass_(std::move(pass)), thread_([this] { run(); }) {}

DecodeWorker::~DecodeWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    signal_.notify_one();
    thread_.join();
}

void DecodeWorker::wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    signal_.notify_one();
}

void DecodeWorker::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        woken_ = false;
        lock.unlock();
        pass_();
        lock.lock();
        signal_.wait_for(lock, std::chrono::milliseconds(10), [this] { return woken_ || stopping_; });
    }
}

}  // namespace quintora
