// What every desktop opener checks before it starts anything: the burst-then-a-few-a-second bound on
// requests, and the confinement of the file to the magazine folder, each refusal said on standard error
// without flooding it.
#include <chrono>
#include <cstdio>
#include <set>

#include "platform/ContentSource.h"
#include "platform/Opener.h"

namespace quintora {

namespace {

constexpr double kBurst = 16;
constexpr double kRequestsPerSecond = 3;

// Says once per name that a file outside the magazine was refused: a timer may ask for it every tick.
void reportOutside(const std::string& path) {
    static std::set<std::string> reported;
    if (reported.size() < 64 && reported.insert(path).second) {
        std::fprintf(stderr, "Execute: refused \"%s\": not inside the magazine folder\n", path.c_str());
    }
}

double secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

RateLimit& openerRateLimit() {
    static RateLimit limit(kBurst, kRequestsPerSecond);
    return limit;
}

bool admitOpenRequest(const std::string& path, std::string& absolute) {
    // Every request counts, refused ones too: resolving a name searches folders, and a timer can ask
    // thousands of times a frame.
    if (!openerRateLimit().take(secondsNow())) {
        static bool reported = false;
        if (!reported) {
            std::fputs("Execute: too many files opened at once; further requests are refused for a while\n",
                       stderr);
            reported = true;
        }
        return false;
    }
    const ContentStatus found = contentSource().systemPath(path, absolute);
    if (found == ContentStatus::Outside) reportOutside(path);
    return found == ContentStatus::Found && !absolute.empty();
}

}  // namespace quintora
