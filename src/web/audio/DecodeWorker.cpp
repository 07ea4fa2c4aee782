// A page has one thread, so the decoding passes run on it from a 10 ms browser interval instead, between
// the frame callbacks and the audio callbacks; a wake-up runs a pass as soon as the page is idle.
#include "audio/DecodeWorker.h"

#include <emscripten/html5.h>

#include <map>

namespace quintora {

namespace {

constexpr double kPeriodMs = 10;

// The browser interval of every live worker; a wake-up that comes due after its worker is gone finds
// nothing here and does nothing.
std::map<const DecodeWorker*, long>& intervals() {
    static std::map<const DecodeWorker*, long> live;
    return live;
}

}  // namespace

DecodeWorker::DecodeWorker(std::function<bool()> pass) : pass_(std::move(pass)) {
    intervals()[this] = emscripten_set_interval(
        [](void* worker) { static_cast<DecodeWorker*>(worker)->run(); }, kPeriodMs, this);
}

DecodeWorker::~DecodeWorker() {
    stopping_ = true;
    emscripten_clear_interval(intervals()[this]);
    intervals().erase(this);
}

void DecodeWorker::wake() {
    if (woken_) return;
    woken_ = true;
    emscripten_set_timeout(
        [](void* worker) {
            auto* self = static_cast<DecodeWorker*>(worker);
            if (intervals().count(self) != 0) self->run();
        },
        0, this);
}

void DecodeWorker::run() {
    woken_ = false;
    if (!stopping_) pass_();
}

}  // namespace quintora
