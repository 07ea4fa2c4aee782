// A token bucket: up to `burst` events at once, then `perSecond` on average. Content decides how often
// some actions are asked for (a timer can ask thousands of times a frame), so actions that start
// processes go through one of these.
#pragma once

namespace quintora {

class RateLimit {
  public:
    RateLimit(double burst, double perSecond);

    // Whether one more event may happen at `now` (seconds on a clock that never goes back); takes its
    // token when it may. A clock that seems to go back refills nothing.
    bool take(double now);
    // Full again, as at construction (tests).
    void reset();

  private:
    double burst_;
    double perSecond_;
    double tokens_;
    double last_ = 0;
    bool started_ = false;
};

}  // namespace quintora
