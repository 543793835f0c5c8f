#include "apps/chimera-sim/TapsFilePolicy.h"

#include <utility>

namespace {
// A tap lands in the first frame whose game time reaches it, to the taps file's half millisecond:
// a recorded frame time written rounded up (0.0167 as "0.017") still finds its own frame.
constexpr double kTimeSlack = 0.0005;
} // namespace

TapsFilePolicy::TapsFilePolicy(std::vector<double> times) : _times(std::move(times)) {}

int TapsFilePolicy::Taps(double frameTime) {
    int taps = 0;
    for (; _next < _times.size() && _times[_next] <= frameTime + kTimeSlack; ++_next) ++taps;
    return taps;
}
