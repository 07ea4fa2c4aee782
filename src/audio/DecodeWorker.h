// The thread that decodes streams ahead of the audio callback.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace quintora {

// Runs `pass` about every 10 ms while it returns true (some stream plays), and at once after wake();
// after a pass that returns false it sleeps until the next wake(). The destructor stops and joins the
// thread.
class DecodeWorker {
  public:
    explicit DecodeWorker(std::function<bool()> pass);
    ~DecodeWorker();
    DecodeWorker(const DecodeWorker&) = delete;
    DecodeWorker& operator=(const DecodeWorker&) = delete;

    // Any thread: a stream was created or sought and wants data soon.
    void wake();

  private:
    void run();

    std::function<bool()> pass_;
    std::mutex mutex_;
    std::condition_variable signal_;
    bool woken_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace quintora
