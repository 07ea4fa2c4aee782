// The token bucket.
#include "platform/RateLimit.h"

#include <algorithm>

namespace quintora {

RateLimit::RateLimit(double burst, double perSecond) : burst_(burst), perSecond_(perSecond), tokens_(burst) {}

bool RateLimit::take(double now) {
    if (started_ && now > last_) tokens_ = std::min(burst_, tokens_ + (now - last_) * perSecond_);
    // Keeping the latest time stops a backward step from earning the same seconds twice.
    if (!started_ || now > last_) last_ = now;
    started_ = true;
    if (tokens_ < 1) return false;
    tokens_ -= 1;
    return true;
}

void RateLimit::reset() {
    tokens_ = burst_;
    // The next take then adopts its own time, even an earlier one, without refilling.
    started_ = false;
    last_ = 0;
}

}  // namespace quintora
