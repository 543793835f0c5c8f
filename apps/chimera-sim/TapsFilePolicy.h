#pragma once
// The taps of a taps file (a recorded or a written attempt), each in the first frame whose game time
// reaches it; several may fall in one frame.
#include <cstddef>
#include <vector>

#include "apps/chimera-sim/TapPolicy.h"

class TapsFilePolicy : public TapPolicy {
public:
    /// `times`: game seconds since PLAY, in order (as TapsFile::Read gives them).
    explicit TapsFilePolicy(std::vector<double> times);
    int Taps(double frameTime) override;

private:
    std::vector<double> _times;
    std::size_t _next = 0;
};
