// A 10 ms period keeps a one-second ring far ahead of the callback even at double speed, while a wake-up
// after a seek or a new stream fills the first chunk without waiting for the period. With no stream open
// the thread sleeps until one is created, so music from modules costs no wake-ups here.
#include "audio/DecodeWorker.h"

#include <chrono>

namespace quintora {

DecodeWorker::DecodeWorker(std::function<bool()> pass) : pass_(std::move(pass)), thread_([this] { run(); }) {}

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
        const bool streams = pass_();
        lock.lock();
        // Without a stream (a module or effects only) there is nothing to top up until one is created.
        const auto due = [this] { return woken_ || stopping_; };
        if (streams) {
            signal_.wait_for(lock, std::chrono::milliseconds(10), due);
        } else {
            signal_.wait(lock, due);
        }
    }
}

}  // namespace quintora
