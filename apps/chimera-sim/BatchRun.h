#pragma once
// `chimera-sim batch`: many attempts of a range of levels by one tap policy, and what they add up to.
// The engine keeps process-wide state, so attempts run in forked worker processes (one attempt after
// another in each), never in threads; the parent gathers their outcomes in attempt order, so the
// numbers do not depend on the number of workers.
#include <cstdint>
#include <filesystem>
#include <ostream>

#include "apps/chimera-sim/PlayRun.h"

class BatchRun {
public:
    struct Options {
        int firstLevel = 1;
        int lastLevel = 1;
        PlayRun::Policy policy = PlayRun::Policy::None;
        /// Attempts per level, with the seeds seed, seed + 1 ... (modulo 2^32).
        int runs = 1;
        std::uint32_t seed = 1;
        /// Worker processes playing at once.
        int jobs = 1;
        std::filesystem::path resources;
        /// Game seconds after PLAY at which an attempt gives up.
        double maxSeconds = 180.0;
    };

    /// Plays every attempt and writes to `out` one line per level, a total line and the workers'
    /// resident memory:
    ///   level <N> wins <W>/<R> mean-time <s> mean-taps <K> cuts <mean pieces> fight-time <mean s>
    ///   total wins <W>/<R> mean-time ...
    ///   memory start <kB> end <kB>
    /// (the memory after each worker's first and last attempt, the largest over the workers). The
    /// progress and, at the end, the speed go to `errors`. False, with a line on `errors`, when an
    /// attempt cannot start or a worker fails.
    static bool Run(const Options& options, std::ostream& out, std::ostream& errors);
};
